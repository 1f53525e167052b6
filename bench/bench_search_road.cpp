// The reader's search road as the reader waits for it: the main window against a
// real talumd serving the demo library on loopback, offscreen.
//   BM_SearchToBriefList: the search button pressed with one truncated term in
//     the grid, until the brief list shows the new query and the window has
//     been painted again (the first record, shown in RTF on the same press,
//     counted in);
//   BM_NextRecordRtf: the "next record" command (no display pause), until the
//     rich-text view shows the next record and the window has been painted;
//   BM_NextRecordHtml: the same in the HTML format, until the browser reports
//     the page shown, and the window painted.
// Real time, one action per repetition, 50 repetitions; the median is the figure.
// Needs TALUMD and TALUM_DEMO_LIBRARY (bench/search_road.sh sets them).
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/connect_form.h"
#include "app/label_form.h"
#include "app/rmain_form.h"
#include "display/qt_display_panel.h"
#include "display/qt_display_web_page.h"
#include "search/qt_brief_list_panel.h"
#include "search/qt_query_panel.h"
#include "station/qt_window_passes.h"
#include "station/wait_form.h"
#include "recording_prompt.h"
#include "talumd_process.h"
#include "test_workstation.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

constexpr const char* kTerm = "ПОЭЗ";  // truncated: 421 records of the demo catalogue
constexpr int kTermHits = 421;
constexpr int kWaitMs = 30000;

// The main window logged in as the demo reader (universal-reader profile), the
// first database open. Lives for the whole program.
struct Road {
  QTemporaryDir work;
  testing::TalumdProcess talumd;
  testing::RecordingPrompt prompt;
  std::unique_ptr<Workstation> workstation;
  std::unique_ptr<TLabelForm> splash;
  std::unique_ptr<TRmainForm> main;
  std::unique_ptr<TConnectForm> connect;
  std::unique_ptr<TWaitForm> wait;
  int html_shown = 0;  // pages the browser reported shown
  bool broken = false;  // a step failed: the repetitions after it are skipped

  const BriefList& List() const { return main->briefPanel()->list(); }
  DisplayPanel* Display() const { return main->displayPanel(); }
};

Road* road = nullptr;

// Runs the event loop until `done` holds; false after kWaitMs. Checks after
// every event, so the time measured ends as soon as the condition holds; the
// timer only wakes the loop to see the deadline.
bool WaitUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(kWaitMs);
  QTimer wake;
  wake.start(100);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Puts the display format `name` in the selector and waits until the record is
// shown in it (`shown`, checked after the choice); at once when it is already chosen.
bool ChooseFormat(const QString& name, const std::function<bool()>& shown) {
  TSelectorComboBox* formats = road->main->formatSelector();
  for (int i = 0; i < formats->count(); ++i) {
    if (formats->itemText(i).section(' ', 0, 0) != name) continue;
    if (formats->currentIndex() == i) return true;
    formats->setCurrentIndex(i);
    emit formats->chosen(i);
    return WaitUntil(shown);
  }
  return false;
}

bool ChooseRtf() {
  return ChooseFormat("FULLR", [] { return road->Display()->frontView() == road->Display()->richEdit(); });
}

bool ChooseHtml() {
  const int before = road->html_shown;
  return ChooseFormat("FULLH", [before] { return road->html_shown > before; });
}

// The term in an empty query, truncation on; the history empty so that every
// search takes row 1 (the history holds 99 queries).
void PrepareSearch() {
  QueryPanel* query = road->main->queryPanel();
  query->ClearHistory();
  query->ClearTerms(false);
  query->truncationGroup()->button(0)->click();
  query->TakeTerm(kTerm);
}

// Presses the search button; true when the brief list shows the 421 records.
bool Search() {
  QTest::mouseClick(road->main->panels().RunQueryBitBtn, Qt::LeftButton);
  const bool shown = WaitUntil([] { return road->List().query() == 1 && road->List().hits() == kTermHits; });
  road->main->repaint();
  return shown;
}

void BM_SearchToBriefList(benchmark::State& state) {
  if (road->broken) {
    state.SkipWithError("an earlier step failed");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    PrepareSearch();
    state.ResumeTiming();
    if (!Search()) {
      road->broken = true;
      state.SkipWithError("the search did not show its 421 records");
      break;
    }
  }
}

// The view of the display is done with the record of a move: `pages` is the
// count of browser pages shown before the move.
using ViewDone = std::function<bool(int pages)>;

// Triggers the menu item `move` and waits until the display shows the record of
// the list's selected row at `position` and its view is done.
bool Move(const char* move, int position, const ViewDone& shown) {
  const BriefList& list = road->List();
  const int pages = road->html_shown;
  road->main->menuItem(move)->trigger();
  return WaitUntil([&] {
    const BriefLine* line = list.Line(list.selectedRow());
    return list.selectedPosition() == position && line && road->Display()->displayedMfn() == line->mfn &&
           shown(pages);
  });
}

// One timed move to the next record, the window painted after it. At the end
// of the list it starts again from the first record, untimed.
bool NextRecord(benchmark::State& state, const ViewDone& shown) {
  const BriefList& list = road->List();
  if (list.selectedPosition() >= list.hits()) {
    state.PauseTiming();
    const bool first = Move("DisplayMoveFirstMainMenuItem", 1, shown);
    state.ResumeTiming();
    if (!first) return false;
  }
  const int position = list.selectedPosition();
  const bool moved = Move("DisplayMoveNextMainMenuItem", position + 1, shown);
  road->main->repaint();
  if (!moved)
    std::fprintf(stderr, "move from %d: at %d, shown MFN %d, html pages %d\n", position, list.selectedPosition(),
                 road->Display()->displayedMfn(), road->html_shown);
  return moved;
}

void BM_NextRecordRtf(benchmark::State& state) {
  if (road->broken || road->List().hits() != kTermHits || !ChooseRtf()) {
    road->broken = true;
    state.SkipWithError("no search result, or the FULLR record was not shown");
    return;
  }
  for (auto _ : state) {
    if (!NextRecord(state, [](int) { return road->Display()->frontView() == road->Display()->richEdit(); })) {
      road->broken = true;
      state.SkipWithError("the next record was not shown in the rich-text view");
      break;
    }
  }
}

void BM_NextRecordHtml(benchmark::State& state) {
  if (road->broken || road->List().hits() != kTermHits || !ChooseHtml()) {
    road->broken = true;
    state.SkipWithError("no search result, or the FULLH page was not shown");
    return;
  }
  for (auto _ : state) {
    // The page of this move, not one of an earlier move.
    if (!NextRecord(state, [](int pages) { return road->html_shown > pages; })) {
      road->broken = true;
      state.SkipWithError("the next record was not shown in the browser");
      break;
    }
  }
}

void RoadBenchmark(benchmark::internal::Benchmark* bench) {
  bench->Iterations(1)->Repetitions(50)->UseRealTime()->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_SearchToBriefList)->Apply(RoadBenchmark);
BENCHMARK(BM_NextRecordRtf)->Apply(RoadBenchmark);
BENCHMARK(BM_NextRecordHtml)->Apply(RoadBenchmark);

// Starts the server and the window and walks the road once, so that the
// browser engine and the caches of both sides are warm. Empty when ready,
// else why not.
std::string StartRoad(Road& started) {
  std::string why;
  if (!testing::TalumdProcess::Available(&why)) return why;
  started.talumd.UseUniversalReader();
  if (!started.talumd.Start()) return "talumd did not start";
  started.workstation = std::make_unique<Workstation>(
      testing::TestStartupFiles(started.talumd.Port(), "reader", "reader", started.work.path().toStdString() + "/"),
      started.prompt, TransportTimeouts{2000, 10000});
  started.splash = std::make_unique<TLabelForm>(started.workstation->catalogue(), ResolveFontFace("DejaVu Sans"));
  started.main = std::make_unique<TRmainForm>(*started.workstation);
  started.connect = std::make_unique<TConnectForm>(*started.workstation);
  started.wait = std::make_unique<TWaitForm>(started.workstation->engine(), TransportTimeouts{2000, 10000});
  started.main->SetCompanions({started.splash.get(), started.connect.get(), started.wait.get(), nullptr});
  started.main->resize(1000, 700);
  QObject::connect(started.Display(), &DisplayPanel::htmlShown, [&started] { ++started.html_shown; });
  if (!WaitUntil([&started] { return started.main->started(); })) return "the start sequence did not end";
  started.main->show();
  PrepareSearch();
  if (!Search()) return "the search for " + std::string(kTerm) + " did not show " + std::to_string(kTermHits);
  if (!ChooseHtml()) return "the FULLH page was not shown";
  // The searches are measured with the record shown in RTF: the browser's page
  // loads run on after the press and would fall into the next measurement.
  if (!ChooseRtf()) return "the FULLR record was not shown";
  return {};
}

}  // namespace
}  // namespace talum

int main(int argc, char** argv) {
  // The application as talumr makes it: the browser shares the windows'
  // graphics context, knows the record links' schemes, and runs without its
  // sandbox (the bench may run as root).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  talum::RegisterDisplayUrlSchemes();
  int qt_argc = 1;
  QApplication application(qt_argc, argv);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  int result = 0;
  {
    talum::Road road;
    talum::road = &road;
    if (const std::string why = talum::StartRoad(road); !why.empty()) {
      std::fprintf(stderr, "bench_search_road: %s\n", why.c_str());
      result = 1;
    } else {
      benchmark::RunSpecifiedBenchmarks();
    }
    talum::road = nullptr;
  }
  benchmark::Shutdown();
  return result;
}
