// A framed group of radio buttons built from a list of item texts, with the
// index of the chosen item. OnClick reports a choice made by the user.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>
#include <functional>

namespace quorvine {

class TRadioGroup : public QGroupBox {
 public:
  explicit TRadioGroup(QWidget* parent);

  void SetItems(const QStringList& items);
  QStringList Items() const;
  int ItemIndex() const;
  void SetItemIndex(int index);

  std::function<void()> OnClick;

 private:
  QButtonGroup* Buttons;
};

}  // namespace quorvine
