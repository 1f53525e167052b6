// The rules of the multi-source search without a server: the sources and their
// parameters, the authority formats, the tree file, the ticked terms and the
// expression they give, the thesaurus rows and walks.
#include <gtest/gtest.h>

#include <map>

#include "records/record.h"
#include "search/authority_formats.h"
#include "search/class_tree.h"
#include "search/search_source.h"
#include "search/thesaurus.h"
#include "search/ticked_terms.h"

namespace talum {
namespace {

// Builds a test record: RecNew starts it, entry 1's tag carries the MFN, and each pair is inserted
// with RecInsertField as a field of that tag holding that value.
AnswerList Record(int mfn, const std::vector<std::pair<int, std::string>>& fields) {
  AnswerList record;
  RecNew(record);
  record[1].tag = mfn;
  for (const auto& [tag, value] : fields) RecInsertField(record, tag, 0, value);
  return record;
}

TEST(SearchSourcesTest, SourcesWithTheirKeysBoundsAndDefaults) {
  // IntNumb=4 reads four sources, and only source 0 has a name, data and prefix; the others carry
  // only IntTypeN, which is how 3 maps to kTree, 1 to kThesaurus and the unknown 9 to the
  // kAuthority default.
  const IniStore ini = IniStore::Parse(
      "[Search]\nIntNumb=4\nIntName0=Authors\nIntType0=0\nIntAddata0=ATHR,A=,000,@ATHRINT\nIntPref0=A=\n"
      "IntType1=3\nIntAddata1=bbk.tre\\SYS\\ -\nIntType2=9\nIntType3=1\n");
  const std::vector<SearchSource> sources = ReadSearchSources(ini);
  ASSERT_EQ(sources.size(), 4u);
  EXPECT_EQ(sources[0].name, "Authors");
  EXPECT_EQ(sources[0].prefix, "A=");
  EXPECT_EQ(sources[0].data, "ATHR,A=,000,@ATHRINT");
  EXPECT_EQ(sources[1].name, "1") << "a missing name is the index";
  EXPECT_EQ(sources[1].type, SourceType::kTree);
  EXPECT_EQ(sources[2].type, SourceType::kAuthority) << "an unknown type takes the default";
  EXPECT_EQ(sources[3].type, SourceType::kThesaurus);

  // A negative count, a non-numeric count and no count at all each give an empty list rather than
  // an error.
  for (const char* count : {"IntNumb=-3", "IntNumb=many", ""}) {
    EXPECT_TRUE(ReadSearchSources(IniStore::Parse(std::string("[Search]\n") + count + "\n")).empty()) << count;
  }
  // The count is capped, so 2000000000 yields exactly 100 sources.
  EXPECT_EQ(ReadSearchSources(IniStore::Parse("[Search]\nIntNumb=2000000000\n")).size(), 100u)
      << "a huge count is cut";
}

TEST(SearchSourcesTest, AuthorityAndTreeParameters) {
  struct Case {
    std::string data, database, prefix, mark, format;
  };
  // The data splits at commas into database, prefix, mark and format. The prefix is upper-cased
  // ("a=" gives "A="), an empty mark becomes "000", and everything after the third comma stays in
  // the format, commas included. Data with no comma is all format.
  for (const Case& c : std::vector<Case>{
           {"ATHR,a=,400,@ATHRINT", "ATHR", "A=", "400", "@ATHRINT"},
           {"ATHR,A=,,*", "ATHR", "A=", "000", "*"},
           {"ATHR,A=,000,v***^a,', 'v***^b", "ATHR", "A=", "000", "v***^a,', 'v***^b"},
           {"@ATHRINT", "", "", "000", "@ATHRINT"},  // no comma: no database
           {"", "", "", "000", ""},
       }) {
    const AuthorityParams params = ParseAuthorityParams(c.data);
    EXPECT_EQ(params.database, c.database) << c.data;
    EXPECT_EQ(params.prefix, c.prefix) << c.data;
    EXPECT_EQ(params.mark, c.mark) << c.data;
    EXPECT_EQ(params.format, c.format) << c.data;
  }
  // "4xx" as the mark makes linked headings "see also"; an empty mark, which reads as "000", does
  // not.
  EXPECT_TRUE(ParseAuthorityParams("A,B,4xx,F").LinkedAreSeeAlso());
  EXPECT_FALSE(ParseAuthorityParams("A,B,,F").LinkedAreSeeAlso());

  struct TreeCase {
    std::string data, file;
    bool system;
    std::string separator;
  };
  // The file name ends at the first backslash. The second part set system_path for "sys" and
  // "MySys" but not for "DB". Text after the second backslash is the separator, kept with its
  // blanks, such as " - ".
  for (const TreeCase& c : std::vector<TreeCase>{
           {"bbk.tre", "bbk.tre", false, ""},
           {"bbk.tre\\sys", "bbk.tre", true, ""},
           {"bbk.tre\\MySys\\ ", "bbk.tre", true, " "},
           {"udc.tre\\DB\\ - ", "udc.tre", false, " - "},
       }) {
    const TreeParams params = ParseTreeParams(c.data);
    EXPECT_EQ(params.file, c.file) << c.data;
    EXPECT_EQ(params.system_path, c.system) << c.data;
    EXPECT_EQ(params.separator, c.separator) << c.data;
  }
}

TEST(AuthorityFormatsTest, FormatFileLinesTagMarkAndOccurrenceLines) {
  // Only a format starting with "@" names a file, returned without the "@"; an inline format such
  // as "v210" names none.
  EXPECT_EQ(AuthorityFormatFile("@ATHRINT"), "ATHRINT");
  EXPECT_EQ(AuthorityFormatFile("v210"), "");
  // With two lines and an empty second, term and key both take "D". With two filled lines the
  // second is the key. With four lines the term is the second and the key the third.
  const AuthorityFormats one = AuthorityFormatsOfLines({{"D", 0}, {"", 0}});
  EXPECT_EQ(one.term, "D");
  EXPECT_EQ(one.key, "D");
  const AuthorityFormats two = AuthorityFormatsOfLines({{"D", 0}, {"T", 0}});
  EXPECT_EQ(two.display, "D");
  EXPECT_EQ(two.key, "T");
  const AuthorityFormats four = AuthorityFormatsOfLines({{"D", 0}, {"T", 0}, {"K", 0}, {"X", 0}});
  EXPECT_EQ(four.term, "T");
  EXPECT_EQ(four.key, "K");

  // Only the three-star placeholder is replaced by the tag; "v**" stays as written.
  EXPECT_EQ(FormatForTag("(v***^a/),v***^b", 410), "(v410^a/),v410^b");
  EXPECT_EQ(FormatForTag("v**", 410), "v**");
  // Lines are split at "\r" and counted from 1. Asking past the last line returns the output
  // unchanged rather than an empty string.
  EXPECT_EQ(LineOfOccurrence("one\rtwo\r", 2), "two");
  EXPECT_EQ(LineOfOccurrence("one\rtwo\r", 3), "one\rtwo\r") << "fewer lines: the whole output";
  EXPECT_EQ(LineOfOccurrence("only", 1), "only");

  const AnswerList referred = Record(1, {{210, "^aA"}, {510, "^aB"}});
  const AnswerList plain = Record(2, {{210, "^aA"}});
  // The kind depends on the other fields the record holds: the same 210 heading gives "3" beside a
  // 510 field and "0" alone. Asking for tag 410 on the plain record gives "1", and 510 on the
  // referred one gives "".
  EXPECT_EQ(HeadingKind(referred, 210), "3");
  EXPECT_EQ(HeadingKind(plain, 210), "0");
  EXPECT_EQ(HeadingKind(plain, 410), "1");
  EXPECT_EQ(HeadingKind(referred, 510), "");
}

TEST(ClassTreeTest, DepthsBlankLinesAndSearchTerms) {
  // CRLF and LF both end lines, the blank line is dropped and trailing blanks are trimmed. Three
  // tabs after a depth-1 entry give depth 2, since depth climbs at most one per entry. A first
  // entry always starts at 0.
  const std::vector<TreeEntry> tree = ReadClassTree("63 - History\r\n\t63.3 - History\n\n\t\t\t63.3(2) - Russia  \n84 - Fiction\n");
  ASSERT_EQ(tree.size(), 4u);
  EXPECT_EQ(tree[0].depth, 0);
  EXPECT_EQ(tree[1].depth, 1);
  EXPECT_EQ(tree[2].depth, 2) << "never deeper than one below the entry before";
  EXPECT_EQ(tree[2].text, "63.3(2) - Russia");
  EXPECT_EQ(tree[3].depth, 0);
  EXPECT_EQ(ReadClassTree("\t\tdeep first\n")[0].depth, 0);

  // The term is the text before the separator; an empty separator, or one not found, leaves the
  // whole text.
  EXPECT_EQ(TreeSearchTerm("641.5 Cookery", " "), "641.5");
  EXPECT_EQ(TreeSearchTerm("63 - History", " - "), "63");
  EXPECT_EQ(TreeSearchTerm("63 - History", ""), "63 - History");
  EXPECT_EQ(TreeSearchTerm("63 - History", "#"), "63 - History");
}

TEST(TickedTermsTest, HeadingsAndTermsStayTogether) {
  TickedTerms ticked;
  // Each Add keeps a heading and its term as a pair, so removing index 0 shifts Gogol's pair to 0
  // in both lists. RemoveAt with an index out of range changes nothing.
  ticked.Add("Pushkin, A. S. (Aleksandr Sergeevich)", "Pushkin, A. S.");
  ticked.Add("Gogol, N. V.", "Gogol, N. V.");
  EXPECT_EQ(ticked.IndexOfHeading("Gogol, N. V."), 1);
  ticked.RemoveAt(0);
  EXPECT_EQ(ticked.IndexOfHeading("Gogol, N. V."), 0);
  EXPECT_EQ(ticked.terms(), std::vector<std::string>{"Gogol, N. V."});
  ticked.RemoveAt(7);
  EXPECT_EQ(ticked.size(), 1);
  // ToggleTerm adds a term it lacks and returns true; the second call removes it and returns
  // false.
  EXPECT_TRUE(ticked.ToggleTerm("POETRY"));
  EXPECT_FALSE(ticked.ToggleTerm("POETRY"));
  EXPECT_EQ(ticked.IndexOfTerm("POETRY"), -1);
}

TEST(TickedTermsTest, ExpressionDescriptionAndHighlightWords) {
  const std::array<std::string, 3> words = {"OR", "AND", "AND NOT"};
  const SearchSource subjects{"Thesaurus", SourceType::kThesaurus, "", "S="};
  // Operator index 1 picks "AND" for the description and "*" for the expression. Each term is
  // quoted with the source prefix and "$". The description drops the prefix and appends the source
  // name. Highlight words are upper-cased and need at least 4 bytes, so "WAR" (3) is left out.
  const SourceSearch three = ComposeSourceSearch({"Poetry", "Prose", "War"}, 1, subjects, "", words, 4);
  EXPECT_EQ(three.expression, "\"S=Poetry$\"*\"S=Prose$\"*\"S=War$\"");
  EXPECT_EQ(three.description, "\"Poetry$\" AND \"Prose$\" AND \"War$\" (Thesaurus)");
  EXPECT_EQ(three.highlight_words, (std::vector<std::string>{"POETRY", "PROSE"})) << "War is short";

  const SearchSource tree{"BBK", SourceType::kTree, "", "BBK="};
  // Index 0 gives "OR" and "+". Tree lines are cut at the " - " separator, so "63 - History"
  // searches "BBK=63$".
  const SourceSearch cut = ComposeSourceSearch({"63 - History", "84 - Fiction"}, 0, tree, " - ", words, 4);
  EXPECT_EQ(cut.expression, "\"BBK=63$\"+\"BBK=84$\"");
  EXPECT_EQ(cut.description, "\"63$\" OR \"84$\" (BBK)");
  const SearchSource authors{"Authors", SourceType::kAuthority, "", "A="};
  // Double quotes inside a term are removed, so "O\"Neil\"*\"K=x" becomes ONeil*K=x inside one
  // quoted term.
  EXPECT_EQ(ComposeSourceSearch({"O\"Neil\"*\"K=x"}, 2, authors, "", words, 4).expression, "\"A=ONeil*K=x$\"")
      << "a double quote cannot end the term";
}

TEST(ThesaurusTest, KindsLevelsAndTicks) {
  struct Case {
    std::vector<std::pair<int, std::string>> fields;
    int kind, level;
  };
  // Where field 2 is "1", field 4 adds 1 and field 5 adds 2 to the kind (Low 1, Root 2, Mid 3).
  // Field 14 gives the level, and "x" or its absence gives 0. Records with field 6 or without
  // field 2 = "1" read as kinds 4 to 6 or kBareNonDescriptor, each with level -1.
  for (const Case& c : std::vector<Case>{
           {{{1, "Top"}, {2, "1"}, {14, "1"}}, 0, 1},
           {{{1, "Mid"}, {2, "1"}, {4, "Top"}, {5, "Low"}, {14, "2"}}, 3, 2},
           {{{1, "Low"}, {2, "1"}, {4, "Mid"}, {14, "x"}}, 1, 0},
           {{{1, "Root"}, {2, "1"}, {5, "Low"}}, 2, 0},
           {{{1, "Use"}, {6, "A"}, {7, "B"}}, 5, -1},
           {{{1, "Use"}, {8, "C"}, {6, "A"}}, 6, -1},
           {{{1, "Use"}, {2, "0"}, {6, "A"}}, 4, -1},
           {{{1, "Bare"}}, kBareNonDescriptor, -1},
       }) {
    const TezTerm term = ReadTezTerm(Record(5, c.fields));
    EXPECT_EQ(term.kind, c.kind) << c.fields[0].second;
    EXPECT_EQ(term.level, c.level) << c.fields[0].second;
  }
  EXPECT_TRUE(TezTickable(0, 0));
  EXPECT_FALSE(TezTickable(-1, 0)) << "a non-descriptor";
  EXPECT_FALSE(TezTickable(1, 2));
  EXPECT_TRUE(TezTickable(2, 2));
  EXPECT_TRUE(TezTickable(0, -5)) << "a bad level counts as 0";
}

// A thesaurus in memory, searched the way the server answers "T=" and "U=".
struct FakeThesaurus {
  // Answers are keyed by the exact expression, quotes included; an expression not in the map
  // yields no records.
  std::map<std::string, std::vector<AnswerList>> answers;
  // Counts every call of the search callable, letting the cycle test bound the work done.
  int searches = 0;
  TezSearch Search() {
    // The callable captures this, so the FakeThesaurus must outlive it.
    return [this](const std::string& expression) {
      ++searches;
      const auto found = answers.find(expression);
      return found == answers.end() ? std::vector<AnswerList>{} : found->second;
    };
  }
};

TEST(ThesaurusTest, ChildrenAndBroaderChainStopAtARepeatedTerm) {
  FakeThesaurus tez;
  const AnswerList top = Record(1, {{1, "Literature"}, {2, "1"}, {5, "Prose"}});
  const AnswerList prose = Record(2, {{1, "Prose"}, {2, "1"}, {4, "literature"}, {5, "Novel"}});
  const AnswerList stray = Record(3, {{1, "Essay"}, {2, "1"}, {4, "Other"}});
  const AnswerList novel = Record(4, {{1, "Novel"}, {2, "1"}, {4, "Prose"}});
  tez.answers["\"U=\""] = {top};
  tez.answers["\"U=LITERATURE\""] = {stray, prose};
  tez.answers["\"T=PROSE\""] = {prose};
  tez.answers["\"T=LITERATURE\""] = {top};
  // "U=LITERATURE" returns both stray and prose, but only prose is kept because its field 4,
  // "literature", matches the node regardless of letter case.
  const std::vector<TezTerm> children = TezChildren(tez.Search(), "LITERATURE");
  ASSERT_EQ(children.size(), 1u) << "only records whose broader term is the node";
  EXPECT_EQ(children[0].mfn, 2);
  EXPECT_EQ(TezChildren(tez.Search(), "").size(), 1u);
  // From Novel the walk searches "T=PROSE", then "T=LITERATURE", and stops at Literature, which
  // has no field 4. The chain is upper-cased with the root first.
  EXPECT_EQ(BroaderChain(tez.Search(), ReadTezTerm(novel)),
            (std::vector<std::string>{"LITERATURE", "PROSE", "NOVEL"}));

  // Cyclic data: A under B under A.
  FakeThesaurus cyclic;
  const AnswerList a = Record(1, {{1, "A"}, {2, "1"}, {4, "B"}});
  const AnswerList b = Record(2, {{1, "B"}, {2, "1"}, {4, "A"}});
  cyclic.answers["\"T=A\""] = {a};
  cyclic.answers["\"T=B\""] = {b};
  // From A the walk reaches B, whose broader term A is already in the chain, so it stops after at
  // most two searches instead of looping.
  EXPECT_EQ(BroaderChain(cyclic.Search(), ReadTezTerm(a)), (std::vector<std::string>{"B", "A"}));
  EXPECT_LE(cyclic.searches, 2);
  const AnswerList self = Record(3, {{1, "C"}, {2, "1"}, {4, "c"}});
  // C names itself, as "c", as its broader term, so the chain holds C alone.
  EXPECT_EQ(BroaderChain(cyclic.Search(), ReadTezTerm(self)), std::vector<std::string>{"C"});
}

}  // namespace
}  // namespace talum
