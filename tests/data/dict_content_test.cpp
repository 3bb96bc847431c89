// The default dictionary as the build wrote it into the program folder.
#include "data/dict/DictBuild.h"
#include "platform/rtl/Cp1251.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Letter codes back to UTF-8 text, for readable failures and look-ups.
std::string Display(const std::string& codes) {
    std::string ansi;
    for (unsigned char c : codes) ansi.push_back(c == '=' ? '=' : static_cast<char>(c + 64));
    return rtl::Cp1251ToUtf8(ansi);
}

const fs::path kDictDir = fs::path(LEXARO_PROGRAM_DIR) / "DICT";

// Every word of the built dictionary (UTF-8) with its marks ("" without "=").
const std::map<std::string, std::string>& BuiltWords() {
    static const std::map<std::string, std::string> words = [] {
        std::map<std::string, std::string> out;
        for (int n = 1; n <= dict::kFileCount; ++n) {
            if (n == dict::kUserAddedFile || n == dict::kUserExcludedFile) continue;
            std::istringstream in(ReadBytes(kDictDir / dict::DictionaryFileName(n)));
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                const std::string text = Display(line);
                const std::size_t eq = text.find('=');
                out[text.substr(0, eq)] = eq == std::string::npos ? "" : text.substr(eq + 1);
            }
        }
        return out;
    }();
    return words;
}

TEST(DictContent, ProgramFolderHoldsTheFilesOfTheCommittedList) {
    const auto expected = dict::ParseWordList(ReadBytes(LEXARO_DICT_LIST));
    for (int n = 1; n <= dict::kFileCount; ++n) {
        if (n == dict::kUserAddedFile || n == dict::kUserExcludedFile) continue;
        std::string bytes;
        for (const std::string& line : expected[n]) bytes += line + "\r\n";
        const fs::path f = kDictDir / dict::DictionaryFileName(n);
        ASSERT_TRUE(fs::exists(f)) << f;
        EXPECT_EQ(ReadBytes(f), bytes) << f << " differs from the committed list";
    }
    EXPECT_EQ(fs::file_size(kDictDir / "diction.27"), 0u) << "the template must be empty";
}

TEST(DictContent, EveryLineIsAWordOfItsFileWithKnownMarks) {
    const std::string stocks = rtl::Ansi(dict::kStockLetters);
    const std::string themes = rtl::Ansi(dict::kThemeMarkers);
    auto code = [](char ansi) { return static_cast<char>(static_cast<unsigned char>(ansi) - 64); };
    std::set<char> stockCodes, themeCodes;
    for (char c : stocks) stockCodes.insert(code(c));
    for (char c : themes) themeCodes.insert(code(c));
    // The normal-stock letter the computer looks for is the letter code of О.
    ASSERT_TRUE(stockCodes.count(static_cast<char>(0x8E)));

    std::size_t total = 0;
    for (int n = 1; n <= dict::kFileCount; ++n) {
        if (n == dict::kUserAddedFile || n == dict::kUserExcludedFile) continue;
        const std::string bytes = ReadBytes(kDictDir / dict::DictionaryFileName(n));
        ASSERT_TRUE(bytes.empty() || bytes.ends_with("\r\n")) << n;
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", pos);
            ASSERT_NE(end, std::string::npos);
            const std::string line = bytes.substr(pos, end - pos);
            pos = end + 2;
            ++total;
            const std::string shown = Display(line);
            ASSERT_LE(line.size(), dict::kMaxLine) << shown;
            const std::size_t eq = line.find('=');
            const std::string word = line.substr(0, eq);
            ASSERT_GE(word.size(), dict::kMinWord) << shown;
            ASSERT_LE(word.size(), dict::kMaxWord) << shown;
            ASSERT_EQ(static_cast<unsigned char>(word[0]) - 127, n) << shown << " in the wrong file";
            for (unsigned char c : word)
                ASSERT_TRUE(c >= dict::kFirstLetterCode && c <= dict::kLastLetterCode) << shown;
            if (eq == std::string::npos) continue;
            const std::string marks = line.substr(eq);   // "=" included, as the computer reads it
            ASSERT_GE(marks.size(), 2u) << shown;
            ASSERT_LE(marks.size(), dict::kMaxMarks) << shown;
            for (std::size_t i = 1; i < marks.size(); ++i) {
                const bool stock = stockCodes.count(marks[i]) > 0;
                ASSERT_TRUE(stock || themeCodes.count(marks[i])) << shown;
                // Stock filters test the character right after "=".
                ASSERT_TRUE(!stock || i == 1) << shown;
                ASSERT_EQ(marks.find(marks[i], i + 1), std::string::npos) << shown;
            }
        }
    }
    EXPECT_EQ(total, BuiltWords().size()) << "a word is listed twice";
}

struct KnownWord {
    const char* word;
    const char* marks;
};

void PrintTo(const KnownWord& k, std::ostream* os) { *os << k.word << "=" << k.marks; }

class DictKnownWords : public ::testing::TestWithParam<KnownWord> {};

TEST_P(DictKnownWords, CarriesItsStockAndThemes) {
    const auto& words = BuiltWords();
    const auto it = words.find(GetParam().word);
    ASSERT_NE(it, words.end()) << GetParam().word << " is missing";
    EXPECT_EQ(it->second, GetParam().marks) << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(Table, DictKnownWords, ::testing::Values(
    KnownWord{"СТОЛ", "О"}, KnownWord{"КОТ", "О"}, KnownWord{"ЕЖ", "О"},         // Ё folded into Е
    KnownWord{"КОФЕ", "О"}, KnownWord{"МЕТРО", "О"}, KnownWord{"ПАЛЬТО", "О"},   // reviewed indeclinables
    KnownWord{"ЖЮРИ", "О"}, KnownWord{"МЕНЮ", "О"}, KnownWord{"АВИЗО", ""},
    KnownWord{"ОБЩАГА", "Ж"}, KnownWord{"ПЕСНЬ", "У"}, KnownWord{"ПОСЕЩЕНЬЕ", "Б"},
    KnownWord{"ПОСЕЩЕНИЕ", "О"}, KnownWord{"ЛАБАЗ", "И"},
    KnownWord{"КОМАНДА", "О"}, KnownWord{"СТЕБЛО", "И"}, KnownWord{"СУК", "О"},   // not taken for obscene roots
    KnownWord{"МАНДАРИН", "О"},
    KnownWord{"НЕМЕЦ", "ОН"}, KnownWord{"ГРУЗИНКА", "ОН"}, KnownWord{"АВАРКА", "ИН"}, KnownWord{"ТАТАРИН", "ОН"},
    KnownWord{"АВСТРИЯК", "ОН"}, KnownWord{"АВСТРИЙКА", "ОН"}, KnownWord{"ЕВРОПЕЕЦ", "ОН"}, KnownWord{"ЕВРОПЕЙКА", "ОН"},
    KnownWord{"АЗИАТ", "ОН"}, KnownWord{"КИТАЯНКА", "ОН"}, KnownWord{"МОСКВИЧ", "ОН"}, KnownWord{"ПАРИЖАНКА", "ОН"},
    KnownWord{"ИНДЕЙКА", "О"},   // a turkey, not a woman of the Indians
    KnownWord{"АБИССИНЕЦ", "ИН"},   // archaic: out of the normal stock, still a people
    // The people of a town or a region and a female form that follows no rule,
    // from the extended stock; a hat that shares a female form's spelling
    KnownWord{"КАЗАШКА", "ИН"}, KnownWord{"КИЕВЛЯНИН", "ИН"}, KnownWord{"КИЕВЛЯНКА", "ИН"},
    KnownWord{"КАЛУЖАНИН", "ИН"}, KnownWord{"ПЕТЕРБУРЖЕЦ", "ИН"}, KnownWord{"ЛЕНИНГРАДЕЦ", "ИН"},
    KnownWord{"ОДЕССИТ", "ИН"}, KnownWord{"ОДЕССИТКА", "ИН"}, KnownWord{"ТУЛЯК", "ИН"}, KnownWord{"ТУЛЯЧКА", "ИН"},
    KnownWord{"СИБИРЯК", "ИН"}, KnownWord{"ВЕНЕЦИАНЕЦ", "ИН"}, KnownWord{"КУБАНКА", "И"},
    // Slur-like names with everyday senses stay
    KnownWord{"ФРИЦ", "И"}, KnownWord{"ЛЯГУШАТНИК", "И"}, KnownWord{"МАКАРОННИК", "И"},
    KnownWord{"ГИДРОКСИД", "ИХ"}, KnownWord{"АНАМНЕЗ", "ИМ"},   // rare terms keep their themes
    KnownWord{"СУЛЬФАТ", "ОХ"}, KnownWord{"АММИАК", "ОХ"}, KnownWord{"АЗОБЕНЗОЛ", "ИХ"}, KnownWord{"ОКСИД", "ОХ"},
    KnownWord{"ГРИПП", "ОМ"}, KnownWord{"БРОНХИТ", "ОМ"}, KnownWord{"БОТУЛИЗМ", "ИМ"},
    KnownWord{"МЕТР", "ОД"}, KnownWord{"КИЛОГРАММ", "ОД"}, KnownWord{"ЧАС", "ОД"},
    KnownWord{"РУБЛЬ", "ОЗ"}, KnownWord{"КОПЕЙКА", "ОЗ"}, KnownWord{"ФУНТ", "ОДЗ"},
    KnownWord{"ВОНА", "ОЗ"}, KnownWord{"ОМ", "ОД"},
    // Common nouns that share a proper name's spelling stay; where the name is
    // what a player reads, only in the extended stock.
    KnownWord{"ЙЕНА", "ОЗ"}, KnownWord{"МАРС", "И"}, KnownWord{"ЭРИКА", "И"}, KnownWord{"ЧЕРНОБЫЛЬ", "И"},
    KnownWord{"АЛЛАХ", "И"}, KnownWord{"БЕЛ", "ИД"},   // the unit keeps its theme out of the normal stock
    KnownWord{"ЕЛЕЦ", "И"}, KnownWord{"ТОНЯ", "И"}, KnownWord{"КЕЛЬВИН", "ИД"}, KnownWord{"ПУЭБЛО", ""},
    KnownWord{"ГЕЛЛЕР", "ИЗ"},
    KnownWord{"ВЕРА", "О"}, KnownWord{"РОЗА", "О"}, KnownWord{"НАДЕЖДА", "О"}, KnownWord{"ОРЕЛ", "О"},
    // New words that a spelling dictionary does not know yet stay too.
    KnownWord{"СТАРТАП", "О"}, KnownWord{"ЗАПЧАСТЬ", "О"}, KnownWord{"БЛОКБАСТЕР", "О"},
    // Nouns without a singular, in the nominative plural; ЧАСЫ, ОЧКИ and СЛИВКИ
    // share the spelling of another noun's plural, ДЕНЬГИ is деньга's plural to the source.
    KnownWord{"ЩИ", "О"}, KnownWord{"ДЕНЬГИ", "О"}, KnownWord{"ЧАСЫ", "О"}, KnownWord{"ОЧКИ", "О"},
    KnownWord{"БРЮКИ", "О"}, KnownWord{"НОЖНИЦЫ", "О"}, KnownWord{"САНИ", "О"}, KnownWord{"ДРОВА", "О"},
    KnownWord{"ВОРОТА", "О"}, KnownWord{"ШАХМАТЫ", "О"}, KnownWord{"СЛИВКИ", "О"}, KnownWord{"ОБОИ", "О"},
    KnownWord{"ШТАНЫ", "О"}, KnownWord{"ЯСЛИ", "О"}, KnownWord{"КАНИКУЛЫ", "О"},
    KnownWord{"СУТКИ", "ОД"}, KnownWord{"РОДЫ", "ОМ"}, KnownWord{"ДЖУНГЛИ", "О"}, KnownWord{"ХЛОПЬЯ", "И"},
    // The source gives ЩИПЦЫ and ПОДТЯЖКИ only as plurals of ЩИПЕЦ (a gable) and
    // ПОДТЯЖКА, ПРОВОДЫ beside the plural of ПРОВОД; ПЕРИЛА it attests too seldom.
    KnownWord{"ЩИПЦЫ", "О"}, KnownWord{"ПОДТЯЖКИ", "О"}, KnownWord{"ПРОВОДЫ", "О"}, KnownWord{"ПЕРИЛА", "О"},
    KnownWord{"КЛЕЩИ", "О"}, KnownWord{"КОНСЕРВЫ", "О"}, KnownWord{"ОПИЛКИ", "О"}));

TEST(DictContent, NoProperNameAbbreviationObsceneWordOrOtherForm) {
    const auto& words = BuiltWords();
    for (const char* w : {"ИВАН", "МАША", "ПУШКИН", "МОСКВА", "РОССИЯ", "ЕВРОПА", "ГАЗПРОМ",  // names
                          "СССР", "НАТО", "ЭВМ", "ПЗУ", "ВУЗЫ",                           // abbreviations, a plural
                          "КОТЫ", "СТОЛЫ", "ЧАСА", "СТОЛА", "ХОДИТЬ", "БЫСТРО",           // not a noun's nominative singular
                          "МОЗГИ", "КАДРЫ", "ПОГОНЫ",   // plural-only readings of another noun's plural
                          "ХУЙ", "ПИЗДА", "МАНДА", "БЛЯДЬ", "ПИЗДЕЦ",                      // obscene
                          "ЖИД", "ЖИДОВКА", "НИГГЕР", "КАЦАП", "ХОХЛУШКА", "МОСКАЛЬ",      // ethnic slurs
                          "ЧУХОНЕЦ", "НЕМЧУРА", "ТАТАРВА", "ГОМИК", "ПЕДЕРАСТ"})
        EXPECT_EQ(words.count(w), 0u) << w;
}

// Proper names that the morphological source also reads as common nouns.
TEST(DictContent, NoProperNameReadAsACommonNoun) {
    const auto& words = BuiltWords();
    for (const char* w : {"ТЕХАС", "ФЛОРИДА", "ВАЙОМИНГ", "НЕБРАСКА", "ДЖОРДЖИЯ",  // states
                          "ФИЛАДЕЛЬФИЯ", "НОРФОЛК", "КАБУЛ", "БРУКЛИН", "ЛЭНГЛИ",  // places
                          "ГАРВАРД", "СОРБОННА",                                  // universities
                          "БУНЮЭЛЬ", "ЭЙЗЕНХАУЭР", "МИРОН", "ГОРДЕЙ", "РУЦКОЙ",   // people
                          "ВЫМПЕЛКОМ", "ИНТЕРФАКС", "ТВИТТЕР", "ГАЗПРОМБАНК",     // organisations
                          "КАМАЗ", "ВИАГРА", "БОИНГ", "НИССАН", "ТОШИБА",         // brands
                          "ОСКАР", "ГУЛАГ", "ВЕНЕРА", "ХРИСТОС", "УК",
                          "ТОРА", "ВСЕВЫШНИЙ"})   // read by a spelling dictionary as тор's genitive, an adjective
        EXPECT_EQ(words.count(w), 0u) << w;
}

// The computer plays from the normal stock at the default setting. Spellings
// that the corpus attests only through a homonym (ТОРА through тор's genitive)
// are names and rare terms there, beside everyday words that share a form with
// another word or a name. A word out of the normal stock stays a word a player
// may lay.
struct NormalCase {
    const char* word;
    bool normal;
};

TEST(DictContent, NormalStockHoldsEverydayWordsNotNamesHeldByAHomonym) {
    const auto& words = BuiltWords();
    const NormalCase cases[] = {
        {"АЛЛАХ", false}, {"ГОСПОДЬ", false},   // religious names
        {"ФРАНКЛИН", false}, {"БЕЛ", false}, {"КИНГСТОН", false},   // named after a person
        {"ЛУКА", false}, {"ЛАДА", false}, {"РИГА", false}, {"ВЕРОНИКА", false}, {"СЕРАФИМ", false},
        {"ВЫПАЛ", false}, {"ПОГИБ", false}, {"ОРАЛО", false}, {"СТЕР", false},   // rare, a verb's form
        {"ЛЕСА", true}, {"ТУРА", true}, {"МАРКА", true}, {"ПЛАНКА", true}, {"ПОЛЕ", true},
        {"СТОЛОВАЯ", true}, {"РАБОЧИЙ", true}, {"ВРЕМЯ", true}, {"ОГОНЬ", true}, {"ЛЕН", true},
        {"ДОКА", true}, {"ИГЛУ", true}, {"НАСЕКОМОЕ", true},
        // First names with a rare common-noun reading, an idiom-only word, rare words
        {"МАКСИМ", false}, {"ВИКТОРИЯ", false}, {"КАИН", false}, {"ВСЕУСЛЫШАНИЕ", false},
        {"СЕПТ", false}, {"ДЕСЯТНИК", false}, {"ПУБЛИКАТОР", false},
        // Translated by the bilingual dictionaries, but coarse or a rare term
        {"УБЛЮДОК", false}, {"МЕНДЕЛЕВИЙ", false}, {"ПЕРГА", false},
        // Coarse, sexual and offensive words of any origin
        {"ГОВНО", false}, {"ЖОПА", false}, {"ДЕРЬМО", false}, {"СИСЬКА", false}, {"ШЛЮХА", false},
        {"ЗАДНИЦА", false}, {"БЫДЛО", false}, {"СЕКС", false}, {"ПРОСТИТУТКА", false},
        // A slur's homonym and a plant that shares a coarse word's spelling stay
        {"ХОХОЛ", false}, {"ЧУРКА", false}, {"ХРЕН", true},
        // Rare, technical and narrow words, beside everyday words that only the
        // bilingual dictionaries miss
        {"АБСУРДОЛОГИЯ", false}, {"ПЕТРОЛЕУМ", false}, {"БАСКАК", false}, {"ВЯЗИГА", false},
        {"АБДИКАЦИЯ", false}, {"АВТАРКИЯ", false}, {"РЕИМПОРТ", false}, {"ЦАНГА", false},
        {"ГОЛЬМИЙ", false}, {"ЦЕЗИЙ", false}, {"ХАРИУС", false}, {"ОМОВЕНИЕ", false},
        {"КАЛИТКА", true}, {"ИЗБУШКА", true}, {"МОРФЕМА", true}, {"ПОМЕЛО", true},
        // Everyday nouns the news corpus lacks: home, food, animals, body, town, school
        {"ДИВАН", true}, {"ПОДУШКА", true}, {"ПОЛОТЕНЦЕ", true}, {"УТЮГ", true}, {"ВЕДРО", true},
        {"ЧЕСНОК", true}, {"БАНАН", true}, {"ТВОРОГ", true}, {"СМЕТАНА", true}, {"БАТОН", true},
        {"КОЗА", true}, {"ОВЦА", true}, {"КИТ", true}, {"ЛОСЬ", true}, {"ГУСЬ", true}, {"ЩЕНОК", true},
        {"ЛОДЫЖКА", true}, {"ДЕСНА", true}, {"ЩИКОЛОТКА", true},
        {"ТРОТУАР", true}, {"ПЕРЕКРЕСТОК", true},
        {"ПЕНАЛ", true}, {"ЛАСТИК", true}, {"ПОРТФЕЛЬ", true},
    };
    for (const NormalCase& c : cases) {
        const auto it = words.find(c.word);
        ASSERT_NE(it, words.end()) << c.word << " is missing: a player may lay it";
        const bool normal = it->second.starts_with("О");
        EXPECT_EQ(normal, c.normal) << c.word << (c.normal ? " must be" : " must not be") << " in the normal stock";
    }
    std::size_t normal = 0;
    for (const auto& [word, marks] : words) normal += marks.starts_with("О");
    EXPECT_GT(normal, 9000u) << "the computer's normal stock has become too small";
}

}  // namespace
