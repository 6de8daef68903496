/*
 * Tests the desktop helpers inside a running QApplication. installQtTranslations loads Qt's own
 * translation for the default locale, so standard button texts and QFileDialog strings change
 * language. programIcon gives each program's icon at the usual sizes, or a null icon for an
 * unknown name. The QtTranslations fixture's TearDown removes and deletes every QTranslator found
 * among the application's children and sets the default locale back to C, so one case's language
 * does not leak into the next.
 */
#include "desktop/desktop.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// A throwaway box holding only that standard button; its text is whatever the installed
// translators give.
QString buttonText(QDialogButtonBox::StandardButton which) {
    QDialogButtonBox box(which);
    return box.button(which)->text();
}

// Each case starts without translators, in the given language.
class QtTranslations : public ::testing::Test {
  protected:
    void TearDown() override {
        for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(QLocale::c());
    }
};

TEST_F(QtTranslations, FrenchDesktopGetsFrenchDialogs) {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    ASSERT_TRUE(desktop::installQtTranslations(*qApp))
        << "qtbase_fr.qm not found (package qt6-translations-l10n)";
    EXPECT_EQ(buttonText(QDialogButtonBox::Cancel), QStringLiteral("Annuler"));
    EXPECT_EQ(buttonText(QDialogButtonBox::Save), QStringLiteral("Enregistrer"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"),
              QStringLiteral("&Nom de fichier :"));
}

TEST_F(QtTranslations, UntranslatedLanguageKeepsQtsEnglish) {
    // The C locale has no translation: nothing is installed, English stays.
    QLocale::setDefault(QLocale::c());
    EXPECT_FALSE(desktop::installQtTranslations(*qApp));
    EXPECT_EQ(buttonText(QDialogButtonBox::Cancel), QStringLiteral("Cancel"));
}

TEST(ProgramIcon, BothProgramsHaveTheirIconAtEverySize) {
    for (const char *name : {"korvane", "korvane-mapper"}) {
        const QIcon icon = desktop::programIcon(QString::fromLatin1(name));
        ASSERT_FALSE(icon.isNull()) << name;
        const QList<QSize> sizes = icon.availableSizes();
        for (int s : {16, 32, 48, 64, 128, 256})
            EXPECT_TRUE(sizes.contains(QSize(s, s))) << name << " at " << s;
        // The badge is opaque in the middle and clear in the corner.
        const QImage image = icon.pixmap(64, 64).toImage();
        EXPECT_EQ(qAlpha(image.pixel(32, 32)), 255) << name;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << name;
    }
    EXPECT_TRUE(desktop::programIcon(QStringLiteral("no-such-program")).isNull());
}

} // namespace

int main(int argc, char **argv) {
    // The QApplication is built before gtest starts, since the tests create widgets and use qApp.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
