// Entry points, named formats, the output's finishing steps and the dispatch
// point of external functions.

#include "format/external_functions.h"
#include "format/format_errors.h"
#include "format/format_run.h"
#include "format_fixture.h"

namespace talum {
namespace {

// Echoes its argument; "SERVER" asks for the server; "CLEAN" asks for every clean-up.
class EchoFunctions : public ExternalFunctions {
 public:
  // Logs each call as name:argument:iteration, with the name as the engine passes it (&e arrives
  // as E); SERVER answers kServerOnly without writing, CLEAN turns on all three clean-up flags of
  // the run, and every name but SERVER appends its argument.
  int Call(const ExternalCall& call, std::string& result) override {
    calls.push_back(std::string(call.name) + ":" + std::string(call.argument) + ":" +
                    std::to_string(call.iteration));
    if (call.name == "SERVER") return kServerOnly;
    if (call.name == "CLEAN") call.run.strip_rtf = call.run.tidy_punctuation = call.run.remove_markup = true;
    result += call.argument;
    return 0;
  }
  std::vector<std::string> calls;
};

TEST_F(FormatTest, EntryPointsSplitLines) {
  AnswerList lines = {{"v200^a,/* title", 0}, {"#'x/*y'", 0}};
  AnswerList output;
  EXPECT_EQ(engine.FormatRecordByLines(record, "IBIS", lines, output), 0);
  EXPECT_EQ(output, (AnswerList{{"Title one", 0}, {"x/*y", 0}}));
  // In format text given whole, 0x1A leaves 'a' and 'b' on one output line; only the '/' starts a
  // new one.
  EXPECT_EQ(engine.FormatRecordByText(record, "IBIS", "'a'\x1A'b'/'c'", output), 0);
  EXPECT_EQ(output, (AnswerList{{"ab", 0}, {"c", 0}}));
  host.AddFile(10, "IBIS", "brief.pft", "v200^a,/* title\r\n' / 'v700^a\r\n");
  // The named format's CRLF lines read as one format, so its output is the single line "Title one
  // / Ivanov".
  EXPECT_EQ(engine.FormatRecordByName(record, "IBIS", "brief", output), 0);
  EXPECT_EQ(output, (AnswerList{{"Title one / Ivanov", 0}}));
}

TEST_F(FormatTest, ErrorKeepsPartialOutput) {
  AnswerList output;
  // The lines written before the unclosed selector are returned along with the error code.
  EXPECT_EQ(engine.FormatRecordByText(record, "IBIS", "'a'/'b',v1[", output), kErrorUnexpected);
  EXPECT_EQ(output, (AnswerList{{"a", 0}, {"b", 0}}));
}

TEST_F(FormatTest, NamedFormatsAreLoadedOnceUntilTheHostChanges) {
  host.AddFile(10, "IBIS", "brief.pft", "v200^a");
  std::string output;
  EXPECT_EQ(engine.FormatNamed(record, "IBIS", "brief", output), 0);
  // Database and format name are matched without regard to case, so this second call is served
  // from what was loaded, with no new fetch.
  EXPECT_EQ(engine.FormatNamed(record, "ibis", "BRIEF", output), 0);
  EXPECT_EQ(output, "Title one");
  EXPECT_EQ(host.fetches.size(), 1u);
  host.AddFile(10, "IBIS", "brief.pft", "v700^a");
  // Raising the host's generation drops what was loaded, so the file changed above is fetched
  // again.
  ++host.generation;
  EXPECT_EQ(engine.FormatNamed(record, "IBIS", "brief", output), 0);
  EXPECT_EQ(output, "Ivanov");
  EXPECT_EQ(host.fetches.size(), 2u);
}

TEST_F(FormatTest, NamedFormatWithInclusionGoesToServerByName) {
  // 0x1C and 0x1D enclose an inclusion of part.pft, whose ref needs the server; the whole named
  // format is then sent by name as @full, and the server's code -140 comes back with no output.
  host.AddFile(10, "IBIS", "full.pft", "'f',\x1Cpart\x1D");
  host.AddFile(10, "IBIS", "part.pft", "ref(mfn,v1)");
  host.server_answer = {{"-140", 0}};
  std::string output;
  EXPECT_EQ(engine.FormatNamed(record, "IBIS", "full", output), -140);
  EXPECT_EQ(output, "");
  ASSERT_EQ(host.server_calls.size(), 1u);
  EXPECT_EQ(host.server_calls[0].format, "@full");
}

TEST_F(FormatTest, ServerAnswers) {
  // The server's first line is the code: zero gives the remaining lines joined with CRLF, a
  // non-zero code gives no output, a first line that is not a number gives kUnreadableAnswer, and
  // a failed exchange passes its own code through.
  const struct {
    AnswerList answer;
    int exchange;
    const char* output;
    int code;
  } cases[] = {
      {{{"0", 0}, {"a", 0}, {"b", 0}}, 1, "a\r\nb", 0},
      {{{"0", 0}}, 1, "", 0},
      {{{"-603", 0}, {"x", 0}}, 1, "", -603},
      {{{"not a number", 0}}, 1, "", kUnreadableAnswer},
      {{}, -1112, "", -1112},
  };
  for (const auto& c : cases) {
    host.server_answer = c.answer;
    host.server_result = c.exchange;
    int code = 0;
    EXPECT_EQ(Run("ref(1,v1)", &code), c.output);
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(FormatTest, RefAndLookupOnAHostThatHoldsRecords) {
  // With holds_records set, ref reads records and l looks up terms in the host, so no call reaches
  // the server; the lower-case term finds the key stored upper-cased, and mfn inside ref gives the
  // referred record's 7, outside it the own 42.
  host.holds_records = true;
  AnswerList other;
  RecNew(other);
  other[1].tag = 7;
  RecInsertField(other, 200, 0, "^aOther title");
  host.records[7] = other;
  host.terms["T=OTHER TITLE"] = 7;
  const FormatCase cases[] = {
      {"ref(7,v200^a),'/',v200^a", "Other title/Title one"},
      {"ref(l('t=other title'),mfn(1)),'/',mfn(2)", "7/42"},
      {"if ref(7,v200^a)='Other title' then 'yes' fi", "yes"},
      {"ref(8,v200^a),'|',if l('T=NONE')=0 then 'none' fi", "|none"},
  };
  for (const auto& c : cases) Check(c);
  EXPECT_TRUE(host.server_calls.empty());
}

TEST_F(FormatTest, OutputIsFinished) {
  // A leading </> makes the output HTML, where [[b]] becomes <b>; a leading '{' makes it RTF,
  // where [[c6]] and [[/c]] become \cf6 and \cf0 and the colour table goes in after the brace;
  // with neither, markup stays as written.
  const FormatCase cases[] = {
      {"'</>',v200^a,'[[b]]x[[/b]]'", "</>Title one<b>x</b>"},
      {"'{',v200^a,'[[c6]]x[[/c]]}'", "{" "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;"
                                      "\\red0\\green255\\blue255;\\red0\\green255\\blue0;\\red255\\green0\\blue255;"
                                      "\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
                                      "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;"
                                      "\\red128\\green0\\blue128;\\red128\\green0\\blue0;\\red128\\green128\\blue0;"
                                      "\\red128\\green128\\blue128;\\red192\\green192\\blue192;}"
                                      "Title one\\cf6 x\\cf0 }"},
      {"'</>[[5]] [[0]]'", "</><TALUM TYPE=\"1\" VALUE=\",42,5\">&nbsp; [[0]]"},
      {"'[[b]]x[[/b]]'", "[[b]]x[[/b]]"},
      {"'[[b]]&&&&&</>[[b]]'", "[[b]]&&&&&</><b>"},
  };
  // In HTML, [[5]] becomes a TALUM tag holding the MFN 42 and the 5, with &nbsp; after it, while
  // [[0]] stays; in the last row the markup before &&&&& is left as written and the </> after it
  // applies to the rest.
  for (const auto& c : cases) Check(c);
}

TEST_F(FormatTest, NestedRunKeepsMarkup) {
  host.AddFile(10, "IBIS", "m.pft", "'</>[[b]]'v200^a");
  std::string output;
  // Passing true leaves the markup unfinished, which a run nested in another run uses; the call
  // without it turns [[b]] into <b>.
  EXPECT_EQ(engine.FormatNamed(record, "IBIS", "m", output, true), 0);
  EXPECT_EQ(output, "</>[[b]]Title one");
  EXPECT_EQ(engine.FormatNamed(record, "IBIS", "m", output), 0);
  EXPECT_EQ(output, "</><b>Title one");
}

TEST_F(FormatTest, ExternalFunctionsGoThroughTheDispatchPoint) {
  EchoFunctions functions;
  engine.SetExternalFunctions(&functions);
  // &Echo('a')(2) indents by 2; under mhl the argument's ^a and ^b come back as "X, Y"; in CLEAN's
  // row the flags remove \par and [[x]] and turn '..' into '.', while &&&&& remains.
  const FormatCase cases[] = {
      {"&echo(v200^a)", "Title one"},
      {"&Echo('a')(2)", "  a"},
      {"mhl,&echo('^aX^bY')", "X, Y"},
      {"(&echo(v701^a)|;|)", "PetrovSidorovKuznetsov"},  // |;| starts an item without a selector
      {"if &echo('a')='a' then 'ok' fi", "ok"},
      {"'</>&&&&&\\par [[x]]a..b',&clean('')", "</>&&&&&a.b"},
  };
  for (const auto& c : cases) Check(c);
  functions.calls.clear();
  // In a repeat group the iteration counts passes from 1; the fourth pass, with no occurrence of
  // 701 left, still calls the function, with an empty argument.
  Run("(&e(v701^a))");
  EXPECT_EQ(functions.calls,
            (std::vector<std::string>{"E:Petrov:1", "E:Sidorov:2", "E:Kuznetsov:3", "E::4"}));
  host.server_answer = {{"0", 0}, {"srv", 0}};
  int code = -1;
  // kServerOnly from the function makes the engine send the whole format, prefixed with '!', to
  // the server, whose lines after the code become the output.
  EXPECT_EQ(Run("'a',&server('x')", &code), "srv");
  EXPECT_EQ(code, 0);
  ASSERT_EQ(host.server_calls.size(), 1u);
  EXPECT_EQ(host.server_calls[0].format, "!'a',&server('x')");
}

// A function that runs formats from inside a run, as key 6 will.
class NestingFunctions : public ExternalFunctions {
 public:
  // Runs the named format given as argument on the same engine, record and database, keeping its
  // markup, and appends that output with the run's code in parentheses.
  int Call(const ExternalCall& call, std::string& result) override {
    std::string nested;
    const int code = call.engine.FormatNamed(*call.run.record, call.run.database, call.argument, nested, true);
    result += nested + "(" + std::to_string(code) + ")";
    return 0;
  }
};

TEST_F(FormatTest, NestedRunsShareTheEngineAndAreBounded) {
  NestingFunctions functions;
  engine.SetExternalFunctions(&functions);
  host.AddFile(10, "IBIS", "inner.pft", "v700^a");
  host.AddFile(10, "IBIS", "self.pft", "'<',&run('self')");
  EXPECT_EQ(Run("'a',&run('inner'),'b'"), "aIvanov(0)b");
  const std::string deep = Run("&run('self')");
  // self.pft calls itself until a nested run is refused with kErrorTooDeep; the '<' count pins the
  // depth at kMaxNestedRuns - 1 runs of self.pft.
  EXPECT_NE(deep.find("(" + std::to_string(kErrorTooDeep) + ")"), std::string::npos);
  EXPECT_EQ(std::count(deep.begin(), deep.end(), '<'), kMaxNestedRuns - 1);
}

}  // namespace
}  // namespace talum
