// The language index, language files and guide pages that ship with the
// program: every language applies completely, and the Czech file keeps the
// form's own wording.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/text_fields.h"
#include "shell/text_file.h"
#include "shell/ui_text_slots.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {
namespace {

class ShippedLanguages : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder.CopyFiles(QStringLiteral(QUORVINE_DATA_DIR "/Docs"), QStringLiteral("Docs"));
    Form = Folder.Open(Dialogs);
  }

  TProgramFolder Folder;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TForm1> Form;
};

TEST_F(ShippedLanguages, EveryLanguageAppliesCompletelyAndHasItsGuide) {
  const QStringList index = ReadTextLines(Folder.FilePath("Docs/index.dat"));
  ASSERT_EQ(index.size(), 4);
  const QStringList rooms = {"CZE-1", "SVK-1", "ENG-1", "GER-1"};
  for (int i = 0; i < index.size(); ++i) {
    EXPECT_EQ(GetField(index[i], "~", 3), rooms[i]);
    Form->CBJazyk->setCurrentIndex(i);
    Form->CBJazykChange();
    EXPECT_TRUE(Dialogs.Messages.empty()) << index[i].toStdString();
    EXPECT_EQ(Form->UiTexts.size(), AllUiTextSlots) << index[i].toStdString();
    for (int slot = 0; slot < Form->UiTexts.size(); ++slot) {
      EXPECT_FALSE(Form->UiTexts[slot].trimmed().isEmpty()) << index[i].toStdString() << " slot " << slot;
    }
    // The ladder heading lines up with its columns as the Czech one does.
    EXPECT_TRUE(Form->UiText(45).startsWith(QString(20, u' ')));
    const QString guide = "Docs/Guide" + GetField(index[i], "~", 2).left(3) + ".html";
    EXPECT_TRUE(QFileInfo(Folder.FilePath(guide)).isFile()) << guide.toStdString();
  }
  EXPECT_EQ(Form->CBJazyk->itemText(0), QString::fromUtf8("Česky"));
}

TEST_F(ShippedLanguages, CzechKeepsTheFormsOwnWording) {
  const std::pair<int, const char*> wording[] = {
      {0, "Dva hráči"},         {1, "Přehrát hru"},        {2, "Pravidla"},          {4, "Vyberte záznam hry:"},
      {6, "Bílý dole"},         {7, "Černý dole"},         {8, "Hráč na tahu dole"}, {9, "Návrat do menu"},
      {10, "Další tah"},        {12, "Webové stránky"},    {13, "Stáhnout novou verzi"},
      {25, "Vlastní barva polí:"}, {27, "Vzdát se"},       {28, "Remíza"},           {29, "Internetová hra"},
      {30, "Založit nový účet"}, {31, "Přihlásit"},        {32, "Hry"},              {33, "Hráči online"},
      {34, "Vstoupit do hry"},  {35, "Jmeno hry"},         {37, "vy jste bílý"},     {38, "Založit hru"},
      {39, "Statistiky hráčů"}, {40, "Odhlásit se"},       {41, "Profil hráče:"},    {42, "Zobraz"},
      {43, "Pořadí v žebříčku:"}, {44, "Zavřít"},
      {45, "                    ŽEBŘÍČEK HRÁČŮ "},
      {46, "jméno                    výher         proher       remíz"},
      {47, "Jméno:"},           {48, "Heslo:"},
      // The reconnect dialog speaks Czech too (the form itself had English there).
      {58, "Čekejte prosím"},   {59, "Spojení se serverem bylo přerušeno."},
      {60, "Pokouším se znovu připojit."},                 {61, "Ukončit program"},
      {62, "Hra s počítačem"},   {63, "Tah počítače"},     {64, "Vyberte svoji stranu"},
  };
  ASSERT_EQ(Form->CBJazyk->currentText(), QString::fromUtf8("Česky"));
  for (const auto& [slot, text] : wording) EXPECT_EQ(Form->UiText(slot), QString::fromUtf8(text)) << slot;
  // The file itself is Windows-1250 text.
  const QByteArray bytes = Folder.Read("Docs/Ces.lng");
  EXPECT_TRUE(bytes.startsWith("Dva hr\xE1\xE8i\r\n"));
}

}  // namespace
}  // namespace quorvine::testing
