/*
 * Checks how a language list is turned into one catalogue, how the environment supplies that list,
 * how numbered patterns are filled, and what is spoken when a catalogue lacks a word.
 * Language::Choose both returns its choice and keeps it for later calls, and Words then speaks in
 * that language, so a test has to choose before it asks for words. cleanup goes back to English
 * after each test row, which keeps one test's choice out of the next.
 */
#include "Language.h"
#include "PlayerLanguage.h"
#include "Words.h"

#include <QtTest>

// The player's language, as the core chooses it and speaks it. Built against catalogues in
// which German lacks one word, VANTOREX_MISSING_WORD, as a catalogue behind the template has.
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void choose_data();
    void choose();
    void fromEnvironment_data();
    void fromEnvironment();
    void format_data();
    void format();
    void aMissingWordStaysEnglishAlone();
    void cleanup();
};

// Items are tried from left to right and the first that leads to a catalogue wins; when none does,
// the answer is English. Encoding, modifier and a country without its own catalogue are dropped on
// the way, so de_AT.UTF-8 ends as de.
void TestLanguage::choose_data()
{
    QTest::addColumn<QString>("languages");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("none") << ""
                          << "en";
    QTest::newRow("C") << "C"
                       << "en";
    QTest::newRow("POSIX") << "POSIX"
                           << "en";
    QTest::newRow("C.UTF-8") << "C.UTF-8"
                             << "en";
    QTest::newRow("a country's locale") << "de_AT.UTF-8"
                                        << "de";
    QTest::newRow("a modifier") << "fr_BE.UTF-8@euro"
                                << "fr";
    QTest::newRow("no catalogue, then one") << "xx:de"
                                            << "de";
    QTest::newRow("English before another") << "en_GB:de"
                                            << "en";
    // C counts as an answer, English, and not as an item without a catalogue: the search ends
    // there and de is not reached.
    QTest::newRow("C before another") << "C:de"
                                      << "en";
    QTest::newRow("none of them") << "xx:yy_ZZ"
                                  << "en";
    QTest::newRow("an empty item") << "::it"
                                   << "it";
    QTest::newRow("Brazil's") << "pt_BR.UTF-8"
                              << "pt_BR";
    QTest::newRow("Portugal's takes Brazil's") << "pt_PT"
                                               << "pt_BR";
    QTest::newRow("a browser's tag") << "pt-BR"
                                     << "pt_BR";
    QTest::newRow("simplified Chinese") << "zh-Hans-CN"
                                        << "zh_CN";
    QTest::newRow("Chinese alone") << "zh"
                                   << "zh_CN";
    // Traditional Chinese must not fall to zh_CN, though plain zh does. zh_TW is passed over like
    // an unknown language, and ja is next.
    QTest::newRow("traditional Chinese passes") << "zh_TW:ja"
                                                << "ja";
    QTest::newRow("traditional script passes") << "zh-Hant:ru"
                                               << "ru";
    QTest::newRow("Windows' name") << "ar-EG"
                                   << "ar";
    QTest::newRow("upper case") << "NL_nl"
                                << "nl";
}

void TestLanguage::choose()
{
    QFETCH(QString, languages);
    QFETCH(QString, chosen);
    QCOMPARE(QString::fromLatin1(Language::Choose(languages.toStdString())), chosen);
    QCOMPARE(QString::fromLatin1(Language::Chosen()), chosen);
}

void TestLanguage::fromEnvironment_data()
{
    // Each variable's value, a null string where it is not set.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("chosen");
    // A default QString is null, while the "" in the rows below is empty but not null. The test
    // needs the difference to tell an unset variable from one set to nothing.
    const QString unset;
    QTest::newRow("LANGUAGE in order") << "xx:de:fr" << unset << unset << unset << "de";
    QTest::newRow("LANGUAGE before LANG") << "pl" << unset << unset << "ru_RU.UTF-8"
                                          << "pl";
    QTest::newRow("LANGUAGE without catalogue") << "xx" << unset << unset << "ja_JP.UTF-8"
                                                << "ja";
    QTest::newRow("LANG=C") << unset << unset << unset << "C"
                            << "en";
    QTest::newRow("LANG with a country") << unset << unset << unset << "de_AT.UTF-8"
                                         << "de";
    QTest::newRow("LC_ALL over LANG") << unset << "fr_FR.UTF-8" << unset << "de_DE.UTF-8"
                                      << "fr";
    // LC_ALL=C settles the matter as English; LANG does not get its turn, although it names a
    // language that has a catalogue.
    QTest::newRow("LC_ALL=C over LANG") << unset << "C" << unset << "de_DE.UTF-8"
                                        << "en";
    QTest::newRow("LC_ALL over LC_MESSAGES") << unset << "es_ES"
                                             << "it_IT" << unset << "es";
    QTest::newRow("LC_MESSAGES over LANG") << unset << unset << "nl_NL"
                                           << "de_DE"
                                           << "nl";
    // An empty variable counts as unset, so the first three are skipped and LANG decides.
    QTest::newRow("empty ones pass") << ""
                                     << ""
                                     << ""
                                     << "zh_CN.UTF-8"
                                     << "zh_CN";
    QTest::newRow("nothing set") << unset << unset << unset << unset << "en";
}

void TestLanguage::fromEnvironment()
{
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(QString, chosen);
    const std::pair<const char *, QString> variables[] = {
            {"LANGUAGE", language}, {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
    // All four variables are set or removed for each row, so neither the previous row nor the
    // environment the test was started in can decide the outcome.
    for (const auto &[name, value] : variables) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLatin1());
    }
    QCOMPARE(QString::fromLatin1(Language::Choose(PlayersLanguages())), chosen);
}

void TestLanguage::format_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("in order") << "Row %d, column %d"
                              << "Row 3, column 7";
    QTest::newRow("reordered") << "%2$d / %1$d"
                               << "7 / 3";
    // The arguments are the texts 3 and 7, whatever letter follows the sign: %d takes 3, %% gives
    // one sign without using an argument, and %s takes 7.
    QTest::newRow("a percent sign") << "%d%% of %s"
                                    << "3% of 7";
    QTest::newRow("one left out") << "%2$d alone"
                                  << "7 alone";
    // A lone sign at the end has no letter after it, so it is dropped and the space before it
    // stays.
    QTest::newRow("a sign at the end") << "3 %"
                                       << "3 ";
}

void TestLanguage::format()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(Language::Format(pattern.toUtf8().constData(), {"3", "7"})),
             text);
}

void TestLanguage::aMissingWordStaysEnglishAlone()
{
    const std::string missing = VANTOREX_MISSING_WORD;
    QCOMPARE(QString::fromLatin1(Language::Choose("de_DE.UTF-8")), QStringLiteral("de"));
    QCOMPARE(Words::State(Rules::Silver, ""), missing);
    // The cell's place, the joining and the other states are still German.
    const std::string name = Words::Name(2, 3, Rules::Silver, "");
    QCOMPARE(name, Words::Place(2, 3) + ": " + missing);
    // Only inequality with the English is checked, so the German wording may change freely; the
    // message shows what was spoken if it is still English.
    QVERIFY2(Words::Place(2, 3) != "Row 2, column 3", Words::Place(2, 3).c_str());
    QVERIFY2(Words::State(Rules::Yellow, "") != "marked", Words::State(Rules::Yellow, "").c_str());
    QVERIFY2(Words::State(Rules::White, "") != "uncovered, empty",
             Words::State(Rules::White, "").c_str());
    // Another catalogue keeps the word.
    Language::Choose("fr");
    QVERIFY2(Words::State(Rules::Silver, "") != missing, Words::State(Rules::Silver, "").c_str());
}

void TestLanguage::cleanup()
{
    Language::Choose("C");
}

// No window is needed here, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
