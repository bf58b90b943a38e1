/*
 * Builds a framed column of radio buttons from a list of texts. Each button's id in the
 * QButtonGroup is its list index, so the chosen item's index is the group's checked id. Only the
 * group's click signal reaches OnClick.
 */
#include "kit/radio_group.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include "kit/guarded_application.h"

namespace quorvine {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), Buttons(new QButtonGroup(this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 2, 4, 2);
  column->setSpacing(0);
  // idClicked comes from clicks, so SetItemIndex, which only calls setChecked, never triggers
  // OnClick.
  connect(Buttons, &QButtonGroup::idClicked, this, [this](int) {
    if (OnClick) TGuardedApplication::Run(OnClick);
  });
}

void TRadioGroup::SetItems(const QStringList& items) {
  for (QAbstractButton* button : Buttons->buttons()) {
    Buttons->removeButton(button);
    delete button;
  }
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    Buttons->addButton(button, i);
    layout()->addWidget(button);
  }
}

QStringList TRadioGroup::Items() const {
  QStringList items;
  for (QAbstractButton* button : Buttons->buttons()) items.append(button->text());
  return items;
}

// -1 while no button is checked, as right after SetItems.
int TRadioGroup::ItemIndex() const { return Buttons->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = Buttons->button(index)) button->setChecked(true);
}

}  // namespace quorvine
