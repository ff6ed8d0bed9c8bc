// The browser page in headless Chromium, served from 127.0.0.1: a key timeline in the
// page's address runs the game as the headless machine runs it (the same state and
// the same screen, pixel for pixel, off the page's canvas), a level the editor saves
// in the page and a setting changed in its panel are still there after a reload, a
// gamepad and the on-screen keys play, the page starts again without its server, and
// a board travels by link.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/browser.h"
#include "support/page_server.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qtod::testing {
namespace {

// The whole run of a timeline fits: loading, the timeline, the closing screen.
constexpr int kBudgetMs = 600000;

// Title, options, start level 01, a few seconds of play, the end of the game and
// back to the title, then the editor drawing a few cells.
constexpr const char* kTour =
    "{WAIT 7000}P{WAIT 500}S{WAIT 300}B{WAIT 2500}6{WAIT 1200}4{WAIT 800}5{WAIT 400}"
    "E{WAIT 1500}{SPACE}{WAIT 500}E{WAIT 500}Y{WAIT 800}"
    "U{WAIT 800}6{WAIT 100}2{WAIT 100}^{WAIT 100}{SPACE}{WAIT 100}6{WAIT 100}6{WAIT 100}"
    "2{WAIT 100}#{WAIT 100}2{WAIT 100}2{WAIT 300}";

// To the editor; choosing level 14 in its save or load dialog; saving over it.
constexpr const char* kToEditor = "{WAIT 7000}U{WAIT 800}";
constexpr const char* kLevel14 =
    "1{WAIT 100}3{WAIT 100}3{WAIT 100}3{WAIT 100}3{WAIT 100}{ENTER}{WAIT 300}Y{WAIT 500}";
constexpr const char* kDrawSomeCells =
    "{F7}{WAIT 100}{SPACE}{WAIT 100}6{WAIT 100}6{WAIT 100}2{WAIT 100}{F4}{WAIT 100}2{WAIT 100}"
    "2{WAIT 300}";

std::string Unescape(const std::string& html) {
  std::string out;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] != '&') {
      out += html[i];
      continue;
    }
    const std::size_t end = html.find(';', i);
    const std::string entity = html.substr(i + 1, end - i - 1);
    out += entity == "amp"    ? "&"
           : entity == "lt"   ? "<"
           : entity == "gt"   ? ">"
           : entity == "quot" ? "\""
                              : "?";
    i = end;
  }
  return out;
}

// The text of the element with this id (up to its closing tag), unescaped.
std::string ElementText(const std::string& dom, const std::string& id) {
  const std::size_t at = dom.find("id=\"" + id + "\"");
  if (at == std::string::npos) return "";
  const std::size_t open = dom.find('>', at) + 1;
  return Unescape(dom.substr(open, dom.find("</", open) - open));
}

std::string Attribute(const std::string& dom, const std::string& id, const std::string& name) {
  const std::size_t at = dom.find("id=\"" + id + "\"");
  if (at == std::string::npos) return "";
  const std::size_t tagStart = dom.rfind('<', at);
  const std::string tag = dom.substr(tagStart, dom.find('>', at) - tagStart);
  const std::size_t value = tag.find(" " + name + "=\"");
  if (value == std::string::npos) return "";
  const std::size_t from = value + name.size() + 3;
  return Unescape(tag.substr(from, tag.find('"', from) - from));
}

std::string Base64Decode(const std::string& text) {
  std::string out;
  int bits = 0;
  uint32_t value = 0;
  for (char c : text) {
    int v = c >= 'A' && c <= 'Z'   ? c - 'A'
            : c >= 'a' && c <= 'z' ? c - 'a' + 26
            : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+'             ? 62
            : c == '/'             ? 63
                                   : -1;
    if (v < 0) continue;
    value = (value << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

std::string Base64Encode(const std::string& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

// The data of a board link: the bytes as one stored block of raw DEFLATE (what
// the page makes is packed smaller, but any raw DEFLATE stream will do), in base64url
// without padding.
std::string BoardLinkData(const std::string& bytes) {
  const std::size_t n = bytes.size();
  std::string packed = {'\x01', static_cast<char>(n & 0xFF), static_cast<char>(n >> 8),
                        static_cast<char>(~n & 0xFF), static_cast<char>((~n >> 8) & 0xFF)};
  std::string data = Base64Encode(packed + bytes);
  for (char& c : data) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (!data.empty() && data.back() == '=') data.pop_back();
  return data;
}

// A whole number of the state dump ("PlayerCol"), or -1.
int StateNumber(const std::string& state, const std::string& name) {
  const std::size_t at = state.find("\"" + name + "\": ");
  if (at == std::string::npos) return -1;
  return std::atoi(state.c_str() + at + name.size() + 4);
}

// The level's board rows from a state dump.
std::string BoardOf(const std::string& state) {
  const std::size_t at = state.find("\"Board\": [");
  if (at == std::string::npos) return "";
  return state.substr(at, state.find(']', at) - at);
}

// Row 1 to 40 of the level's board in a state dump.
std::string BoardRow(const std::string& state, int row) {
  const std::string board = BoardOf(state);
  std::vector<std::string> rows;
  for (std::size_t at = board.find('"', board.find('[')); at != std::string::npos;) {
    const std::size_t end = board.find('"', at + 1);
    if (end == std::string::npos) break;
    rows.push_back(board.substr(at + 1, end - at - 1));
    at = board.find('"', end + 1);
  }
  return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[row - 1] : "";
}

// Pixels that differ between two shots of the same size.
int DifferingPixels(const Shot& a, const Shot& b) {
  int differing = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
  return differing;
}

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::string(QTOD_WEB_SKIP).empty()) GTEST_SKIP() << QTOD_WEB_SKIP;
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(QTOD_WEB_DIR) / "quarrytod.wasm"))
        << "no page in " << QTOD_WEB_DIR << " (web.sh builds it)";
    if (FindChromium().empty()) {
      const char* missing = "no chromium on the PATH (tools/deps.sh test installs it)";
      // The full test run wants every test run; elsewhere a missing browser skips.
      if (QTOD_REQUIRE_ALL_TOOLS) FAIL() << missing;
      GTEST_SKIP() << missing;
    }
    server_ = std::make_unique<PageServer>(QTOD_WEB_DIR);
    ASSERT_NE(server_->Port(), 0);
  }

  // The page's DOM after the timeline ran on a profile folder.
  std::string RunPage(const std::string& keys, const std::filesystem::path& profile) {
    const std::string dom =
        DumpDom(server_->Url("/index.html?keys=" + UrlEncode(keys)), profile, kBudgetMs);
    EXPECT_NE(dom.find("data-timeline=\"ended\""), std::string::npos)
        << "the timeline did not end; status: " << ElementText(dom, "status");
    return dom;
  }

  // The picture of an <img> with this id, a PNG data: address, read as a shot.
  bool ShotFromPage(const std::string& dom, const std::string& id, Shot& shot) {
    const std::string src = Attribute(dom, id, "src");
    const std::string prefix = "data:image/png;base64,";
    if (src.compare(0, prefix.size(), prefix) != 0) {
      ADD_FAILURE() << "no PNG in #" << id << ": " << src.substr(0, 40);
      return false;
    }
    const std::filesystem::path file = temp_.path() / (id + ".png");
    std::ofstream(file, std::ios::binary) << Base64Decode(src.substr(prefix.size()));
    return ReadShot(file, shot);
  }

  // The headless program on the timeline in a run directory of its own, "headless",
  // with the game's options and further files put in beside the shipped ones.
  std::filesystem::path RunHeadless(
      const std::string& keys, const std::string& gameOptions = "",
      const std::vector<std::pair<std::string, std::string>>& files = {}) {
    const std::filesystem::path dir = temp_.path() / "headless";
    std::filesystem::create_directory(dir);
    CopyRunFiles(dir);
    for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
    std::vector<std::string> args = {"--keys", keys};
    if (!gameOptions.empty()) args.push_back(gameOptions);
    const RunResult run = RunProgram(dir, args);
    EXPECT_EQ(run.status, 0) << run.out;
    return dir;
  }

  // The key presser on the page (with this query), its steps done; its DOM.
  std::string RunPresser(const std::string& query, const std::string& steps) {
    server_->AddFile("key_presser.html",
                     std::filesystem::path(QTOD_SOURCE_DIR) / "tests/web/key_presser.html");
    const std::string dom =
        DumpDom(server_->Url("/key_presser.html" + query + "#" + UrlEncode(steps)),
                temp_.path() / "profile", kBudgetMs);
    EXPECT_NE(dom.find("data-done=\"yes\""), std::string::npos) << dom.substr(0, 2000);
    return dom;
  }

  // The board that the editor loads as level 00 of the page opened at the link.
  std::string BoardInTheEditorOf(const std::string& link) {
    const std::string load =
        "{WAIT 7000}U{WAIT 800}D{WAIT 300}L{WAIT 300}{ENTER}{WAIT 300}Y{WAIT 500}";
    const std::string dom =
        DumpDom(link + "&keys=" + UrlEncode(load), temp_.path() / "opened", kBudgetMs);
    EXPECT_NE(dom.find("data-timeline=\"ended\""), std::string::npos) << ElementText(dom, "status");
    return BoardOf(ElementText(dom, "state"));
  }

  // A level file of the shipped ones.
  std::string ShippedLevel(const std::string& name) {
    std::ifstream shipped(std::filesystem::path(QTOD_RUN_DIR) / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  }

  // The presser's last screen against the headless program's {SHOT shot.png}.
  void ExpectSameScreen(const std::string& dom, const std::filesystem::path& machine) {
    Shot page, headless;
    ASSERT_TRUE(ShotFromPage(dom, "shot", page));
    ASSERT_TRUE(ReadShot(machine / "shot.png", headless));
    ASSERT_EQ(page.width, headless.width);
    ASSERT_EQ(page.height, headless.height);
    EXPECT_EQ(DifferingPixels(page, headless), 0) << "the page's screen is not the headless one";
  }

  TempDir temp_;
  std::unique_ptr<PageServer> server_;
};

TEST_F(PageTest, TimelineGivesTheHeadlessStateAndScreen) {
  const std::string dom = RunPage(kTour, temp_.path() / "profile");
  const std::filesystem::path machine =
      RunHeadless(std::string(kTour) + "{STATE state.json}{SHOT shot.png}");

  std::ifstream stateFile(machine / "state.json", std::ios::binary);
  const std::string headlessState((std::istreambuf_iterator<char>(stateFile)),
                                  std::istreambuf_iterator<char>());
  const std::string pageState = ElementText(dom, "state");
  ASSERT_NE(pageState, "");
  // The dump is the whole program state: the page's run is the headless one exactly.
  EXPECT_EQ(pageState + "\n", headlessState);
  EXPECT_NE(pageState.find("\"EditorFileName\""), std::string::npos);

  Shot page, headless;
  ASSERT_TRUE(ShotFromPage(dom, "shot", page));
  ASSERT_TRUE(ReadShot(machine / "shot.png", headless));
  ASSERT_EQ(page.width, 320);
  ASSERT_EQ(page.height, 200);
  ASSERT_EQ(headless.width, page.width);
  ASSERT_EQ(headless.height, page.height);
  EXPECT_EQ(DifferingPixels(page, headless), 0) << "the page's canvas is not the headless shot";
}

// Key events on the live page, as the browser delivers them, against the same keys in
// a headless timeline: the arrows and the cursor block as the keypad (End and Page Down
// jump ten columns and ten rows), a function key, Space, a keypad key, a shifted letter.
TEST_F(PageTest, KeyEventsSteerTheEditorAsTheKeypadDoes) {
  const std::string steps =
      R"([[7500,"KeyU"],[800,"ArrowRight"],[100,"ArrowDown"],[100,"F7"],[100,"Space"],)"
      R"([100,"ArrowRight"],[100,"Numpad6"],[100,"ArrowDown"],[100,"F4"],[100,"End"],)"
      R"([100,"PageDown"],[100,"ArrowLeft"],[100,"KeyR",true],[100,"ArrowUp"],[600]])";
  const std::string keys =
      "{WAIT 7500}U{WAIT 800}6{WAIT 100}2{WAIT 100}{F7}{WAIT 100}{SPACE}{WAIT 100}6{WAIT 100}"
      "6{WAIT 100}2{WAIT 100}{F4}{WAIT 100}1{WAIT 100}3{WAIT 100}4{WAIT 100}R{WAIT 100}8{WAIT 600}"
      "{SHOT shot.png}";
  const std::string dom = RunPresser("", steps);
  ExpectSameScreen(dom, RunHeadless(keys));
}

// Pause holds the game until the next key, which ends the pause and is not typed:
// F7 after it leaves the current tile as it was.
TEST_F(PageTest, PauseHoldsTheGameUntilAKeyThatIsNotTyped) {
  const std::string steps =
      R"([[7500,"KeyU"],[800,"ArrowRight"],[100,"Pause"],[2000,"ShiftLeft"],[100,"F7"],)"
      R"([100,"Space"],[100,"ArrowDown"],[600]])";
  const std::string keys =
      "{WAIT 7500}U{WAIT 800}6{WAIT 100}{SPACE}{WAIT 100}2{WAIT 600}{SHOT shot.png}";
  const std::string dom = RunPresser("", steps);
  ExpectSameScreen(dom, RunHeadless(keys));
}

// A level file uploaded with the page's buttons joins the run directory under the
// number chosen: the editor loads it as the headless program loads the same file.
TEST_F(PageTest, UploadedLevelLoadsInTheEditor) {
  std::ifstream shipped(std::filesystem::path(QTOD_RUN_DIR) / "TOD05.SCR", std::ios::binary);
  const std::string level((std::istreambuf_iterator<char>(shipped)),
                          std::istreambuf_iterator<char>());
  ASSERT_FALSE(level.empty());
  const std::string steps = R"([[7500,"upload",20,")" + Base64Encode(level) +
                            R"("],[100,"KeyU"],[800,"KeyD"],[300,"KeyL"],[300,"Digit1"],)"
                            R"([100,"Digit1"],[100,"Enter"],[300,"KeyY"],[800]])";
  const std::string keys =
      "{WAIT 7600}U{WAIT 800}D{WAIT 300}L{WAIT 300}1{WAIT 100}1{WAIT 100}{ENTER}{WAIT 300}Y"
      "{WAIT 800}{SHOT shot.png}";
  const std::string dom = RunPresser("?args=/L20", steps);
  ExpectSameScreen(dom, RunHeadless(keys, "/L20", {{"TOD20.SCR", level}}));
}

TEST_F(PageTest, SavedLevelOutlivesAReload) {
  const std::filesystem::path profile = temp_.path() / "profile";
  const std::string save = std::string(kToEditor) + kDrawSomeCells + "D{WAIT 300}S{WAIT 300}" +
                           kLevel14 + "Y{WAIT 1000}";
  const std::string load = std::string(kToEditor) + "D{WAIT 300}L{WAIT 300}" + kLevel14;

  const std::string saved = RunPage(save, profile);
  EXPECT_NE(Attribute(saved, "storage", "data-kept"), "") << ElementText(saved, "storage");
  const std::string drawn = BoardOf(ElementText(saved, "state"));
  ASSERT_NE(drawn.find("\"^^^...."), std::string::npos) << drawn;

  // The same browser profile, the page loaded again: level 14 is the one saved.
  EXPECT_EQ(BoardOf(ElementText(RunPage(load, profile), "state")), drawn);
  // A fresh profile has the shipped level 14.
  EXPECT_NE(BoardOf(ElementText(RunPage(load, temp_.path() / "fresh"), "state")), drawn);
}

}  // namespace
}  // namespace qtod::testing

namespace qtod::testing {
namespace {

// Start level 00 from the title menu: the figure stands on row 2, column 2, with a
// floor of bricks below it and a long corridor to its right.
constexpr const char* kPlayLevel00 = R"([7000,"KeyP"],[500,"KeyB"],)";

// A gamepad plugged in while the page runs: the stick pushed right walks the figure
// right, and button A digs a hole into the bricks below.
TEST_F(PageTest, GamepadSteersAndDigs) {
  const std::string steps = std::string(R"([[0,"pad",[],[0,0]],)") + kPlayLevel00 +
                            R"([2500,"pad",[],[1,0.1]],[1000,"pad",[],[0,0]],)"
                            R"([0,"pad",[0],[0,0]],[100,"pad",[],[0,0]],[200,"state"]])";
  const std::string state = ElementText(RunPresser("", steps), "state");
  EXPECT_GT(StateNumber(state, "PlayerCol"), 4) << state.substr(0, 300);
  EXPECT_NE(BoardRow(state, 3).find('X'), std::string::npos) << BoardOf(state);  // a hole
}

// The on-screen keys: P and B from the letters, then the pad's 6 walks the figure right
// and 5 stops it.
TEST_F(PageTest, TouchPadMovesThePlayer) {
  const std::string steps =
      R"([[7000,"click","touch-toggle"],[0,"touch","#touch-keys [data-code=KeyP]"],)"
      R"([500,"touch","#touch-keys [data-code=KeyB]"],[2500,"touch","#touch-6"],)"
      R"([1000,"touch","#touch-5"],[300,"state"]])";
  const std::string state = ElementText(RunPresser("", steps), "state");
  EXPECT_EQ(StateNumber(state, "PlayerRow"), 2) << state.substr(0, 300);
  EXPECT_GT(StateNumber(state, "PlayerCol"), 4) << state.substr(0, 300);
}

// The on-screen keys, all in view without scrolling on a small phone held upright, a
// larger one and a tablet either way up, and then in full screen on tablets.
TEST_F(PageTest, TouchKeysAllInViewOnSmallAndLargeScreens) {
  struct Screen {
    int width, height;
    bool full;
  };
  const Screen kScreens[] = {{320, 568, false},  {360, 640, false}, {768, 1024, false},
                             {1024, 768, false}, {1024, 600, true}, {1280, 800, true},
                             {600, 1024, true}};
  std::string steps = R"([[0,"click","touch-toggle"])";
  bool full = false;
  for (const Screen& screen : kScreens) {
    if (screen.full && !full) steps += R"(,[0,"fullscreen","screen-box"])";
    full = screen.full;
    steps += ",[0,\"size\"," + std::to_string(screen.width) + "," + std::to_string(screen.height) +
             R"(],[300,"outside",".touch button"])";
  }
  const std::string dom = RunPresser("", steps + "]");
  for (const Screen& screen : kScreens) {
    const std::string id =
        "outside-" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
    EXPECT_NE(dom.find("id=\"" + id + "\""), std::string::npos) << id;
    EXPECT_EQ(ElementText(dom, id), "") << id;
  }
}

// Where the browser has no full screen for a page (a phone's may not), the Full
// screen button says so.
TEST_F(PageTest, FullScreenButtonSaysWhenTheBrowserHasNone) {
  const std::string dom = RunPresser(
      "", R"([[0,"without","Element.prototype.requestFullscreen"],[0,"click","fullscreen"],)"
          R"([0,"take","status","text"]])");
  EXPECT_EQ(ElementText(dom, "took-status"), "This browser refused full screen.");
}

// The pace set in the settings panel applies at once, is kept in the browser and is
// read again after a reload; a line the reader cannot take is named on the page.
TEST_F(PageTest, SettingFromThePanelOutlivesAReload) {
  const std::string change =
      R"([[0,"until","settings","data-read","1"],[0,"set","set-pace","150"],)"
      R"([0,"until","settings","data-pace","150"],[0,"until","settings","data-kept","1"],)"
      R"([0,"set","settings-text","[settings]\npace = 150\nvolume = loud\n"],)"
      R"([0,"click","settings-save"],[0,"until","settings","data-read","3"],)"
      R"([0,"until","settings","data-kept","2"],[0,"state"]])";
  const std::string changed = RunPresser("", change);
  EXPECT_EQ(StateNumber(ElementText(changed, "state"), "pacePercent"), 150);

  const std::string again = RunPresser("", R"([[0,"take","settings","data-pace"],)"
                                           R"([0,"take","status","text"],[0,"state"]])");
  EXPECT_EQ(ElementText(again, "took-settings"), "150");
  EXPECT_EQ(StateNumber(ElementText(again, "state"), "pacePercent"), 150);
  EXPECT_NE(ElementText(again, "took-status").find("quarrytod.ini:3: volume needs a whole number"),
            std::string::npos)
      << ElementText(again, "took-status");
}

// Two tabs of the page in one browser: a level uploaded and a setting changed in one
// tab come into the other, and what the other tab keeps afterwards loses neither. The
// game's own files stay each tab's (another tab may run another build).
TEST_F(PageTest, TabsKeepEachOthersLevelsAndSettings) {
  const std::string level = Base64Encode(ShippedLevel("TOD05.SCR"));
  auto upload = [&](int number) {
    return R"([0,"upload",)" + std::to_string(number) + ",\"" + level + "\"],";
  };
  const std::string steps =
      R"([[0,"frame",1],[0,"until","settings","data-read","1"],[0,"frame",0],)"
      R"([0,"until","settings","data-read","1"],)" +
      upload(20) +
      R"([0,"set","set-pace","150"],[0,"frame",1],[0,"until","settings","data-pace","150"],)" +
      upload(21) +
      R"([0,"file","/run/QTODH.DTA","another build's help"],[0,"set","set-volume","50"],)"
      R"([0,"frame",0],[0,"until","settings","data-volume","50"],[0,"read","/run/QTODH.DTA"]])";
  const std::string help = ElementText(RunPresser("", steps), "read-QTODH.DTA");
  EXPECT_NE(help, "");
  EXPECT_EQ(help.find("another build"), std::string::npos) << help.substr(0, 80);

  const std::string again =
      RunPresser("", R"([[0,"until","settings","data-read","1"],[0,"take","level-list","text"],)"
                     R"([0,"take","settings","data-pace"]])");
  const std::string levels = ElementText(again, "took-level-list");
  EXPECT_NE(levels.find("TOD20.SCR"), std::string::npos) << levels;
  EXPECT_NE(levels.find("TOD21.SCR"), std::string::npos) << levels;
  EXPECT_EQ(ElementText(again, "took-settings"), "150");
}

// A key typed into the settings file's text is the text's: the page neither stops it
// nor gives it to the game, where U on the title menu would open the editor.
TEST_F(PageTest, KeysTypedIntoTheSettingsTextStayThere) {
  const std::string dom =
      RunPresser("", R"([[7500,"type","settings-text","KeyU"],[1000,"state"]])");
  EXPECT_EQ(ElementText(dom, "typed-settings-text"), "typed");
  const std::string state = ElementText(dom, "state");
  EXPECT_NE(state.find("\"hostScreen\": \"game\""), std::string::npos) << state.substr(0, 300);
}

// Once the page has been opened, a second visit with the server gone still starts the
// game, at an address with another query, and runs its timeline to the title.
TEST_F(PageTest, SecondVisitWithoutTheServerReachesTheTitle) {
  const std::filesystem::path profile = temp_.path() / "profile";
  const std::string first = RunPage("{WAIT 500}", profile);
  ASSERT_NE(first.find("data-offline=\"ready\""), std::string::npos)
      << ElementText(first, "status");
  const std::string keys = "{WAIT 7000}";
  const std::string url = server_->Url("/index.html?keys=" + UrlEncode(keys));
  server_.reset();
  const std::string dom = DumpDom(url, profile, kBudgetMs);
  ASSERT_NE(dom.find("data-timeline=\"ended\""), std::string::npos) << ElementText(dom, "status");
  Shot page, headless;
  ASSERT_TRUE(ShotFromPage(dom, "shot", page));
  ASSERT_TRUE(ReadShot(RunHeadless(keys + "{SHOT shot.png}") / "shot.png", headless));
  ASSERT_EQ(page.pixels.size(), headless.pixels.size());
  EXPECT_EQ(DifferingPixels(page, headless), 0) << "the offline page is not at the title";
}

// From a server that lets the browser keep its own copies of the files, as a plain file
// server does, the visit after a new build runs the new build's files, not the
// browser's copies of the old ones.
TEST_F(PageTest, VisitAfterANewBuildRunsItsFiles) {
  server_->LetBrowserKeepCopies();
  const std::filesystem::path profile = temp_.path() / "profile";
  ASSERT_NE(RunPage("{WAIT 500}", profile).find("data-offline=\"ready\""), std::string::npos);

  std::ifstream old(std::filesystem::path(QTOD_WEB_DIR) / "page_input.js", std::ios::binary);
  const std::filesystem::path rebuilt = temp_.path() / "page_input.js";
  std::ofstream(rebuilt, std::ios::binary)
      << old.rdbuf() << "document.documentElement.dataset.build = 'new';\n";
  server_->AddFile("page_input.js", rebuilt);
  const std::string dom = RunPage("{WAIT 500}", profile);
  EXPECT_NE(dom.find("data-build=\"new\""), std::string::npos) << dom.substr(0, 200);
}

// A link made of a level in the page's storage, opened with a key timeline beside it:
// the timeline plays it as level 00, as the headless program plays the same file.
// Copying the link where the browser gives the page no clipboard (a page served over
// plain HTTP) says to copy it from its text.
TEST_F(PageTest, BoardLinkCarriesALevel) {
  const std::string made =
      RunPresser("", R"([[0,"set","level-list","TOD05.SCR"],)"
                     R"([0,"click","level-link"],)"
                     R"([0,"until","board-link","href"],)"
                     R"([0,"take","board-link","href"],)"
                     R"([0,"without","navigator.clipboard"],[0,"click","link-copy"],)"
                     R"([0,"take","status","text"]])");
  const std::string link = ElementText(made, "took-board-link");
  ASSERT_NE(link.find("/index.html?board="), std::string::npos) << link;
  ASSERT_LT(link.size(), 2000u);
  EXPECT_EQ(ElementText(made, "took-status"), "Copy the link from its text.");

  const std::string keys = std::string("{WAIT 7000}P{WAIT 500}B{WAIT 1000}");
  const std::string dom =
      DumpDom(link + "&keys=" + UrlEncode(keys), temp_.path() / "opened", kBudgetMs);
  ASSERT_NE(dom.find("data-timeline=\"ended\""), std::string::npos) << ElementText(dom, "status");
  const std::string played = BoardOf(ElementText(dom, "state"));
  const std::filesystem::path machine =
      RunHeadless(keys + "{STATE state.json}", "", {{"TOD00.SCR", ShippedLevel("TOD05.SCR")}});
  std::ifstream stateFile(machine / "state.json", std::ios::binary);
  const std::string headless((std::istreambuf_iterator<char>(stateFile)),
                             std::istreambuf_iterator<char>());
  EXPECT_EQ(played, BoardOf(headless));
  EXPECT_NE(ShippedLevel("TOD00.SCR"), ShippedLevel("TOD05.SCR"));
}

// The board open in the editor, a few cells drawn, made into a link: the editor loads
// level 00 of that link's page as the board it was.
TEST_F(PageTest, EditorsBoardTravelsByLink) {
  const std::string made = RunPresser(
      "", R"([[7000,"KeyU"],[800,"F7"],[100,"Space"],[100,"ArrowRight"],[100,"ArrowRight"],)"
          R"([100,"ArrowDown"],[100,"F4"],[100,"ArrowDown"],[300,"click","editor-link"],)"
          R"([0,"until","board-link","href"],[0,"take","board-link","href"],[0,"state"]])");
  const std::string drawn = BoardOf(ElementText(made, "state"));
  ASSERT_NE(drawn.find("\"^^^"), std::string::npos) << drawn;
  const std::string link = ElementText(made, "took-board-link");
  ASSERT_NE(link.find("?board="), std::string::npos) << link;

  EXPECT_EQ(BoardInTheEditorOf(link), drawn);
}

// A board with a byte that no tile of the editor's is (a level file made elsewhere),
// loaded into the editor and linked from there, travels byte for byte.
TEST_F(PageTest, EditorsBoardWithAnOddByteTravelsByLink) {
  std::string level = ShippedLevel("TOD00.SCR");
  level[level.find('"') + 2] = '\xB0';
  const std::string made = RunPresser(
      "?board=" + BoardLinkData(level),
      R"([[0,"click","board-play"],[7000,"KeyU"],[800,"KeyD"],[300,"KeyL"],[300,"Enter"],)"
      R"([300,"KeyY"],[500,"click","editor-link"],[0,"until","board-link","href"],)"
      R"([0,"take","board-link","href"],[0,"state"]])");
  const std::string loaded = BoardOf(ElementText(made, "state"));
  ASSERT_NE(loaded.find("\\u00B0"), std::string::npos) << loaded.substr(0, 100);
  EXPECT_EQ(BoardInTheEditorOf(ElementText(made, "took-board-link")), loaded);
}

// A link that is not base64url, one that does not unpack, one that unpacks to what is
// no level file, one that unpacks to more than a level file and one longer than any
// level's link: each is named on the page, and the game starts as without it.
TEST_F(PageTest, DamagedBoardLinkIsRefused) {
  const std::pair<std::string, std::string> kCases[] = {
      {"AB*D", "is not base64url"},
      {"SGVsbG8", "does not unpack"},
      {BoardLinkData("hello"), "cannot read it as a level"},
      {BoardLinkData(std::string(5000, '.')), "holds more than a level file"},
      {std::string(9000, 'A'), "longer than a board link can be"},
  };
  for (const auto& [data, why] : kCases) {
    const std::string dom =
        DumpDom(server_->Url("/index.html?board=" + data),
                temp_.path() / ("profile" + std::to_string(data.size())), kBudgetMs);
    const std::string status = ElementText(dom, "status");
    EXPECT_NE(status.find("This board link is damaged: "), std::string::npos) << status;
    EXPECT_NE(status.find(why), std::string::npos) << status;
    EXPECT_NE(dom.find("data-board=\"refused\""), std::string::npos) << data.substr(0, 20);
    EXPECT_NE(dom.find("data-program=\"running\""), std::string::npos) << data.substr(0, 20);
  }
}

// Opening a link offers the board: played, it is level 00 of this visit (its own
// bottom row, not the shipped level's); kept, it joins the levels under the first
// free number and is written to the browser's storage.
TEST_F(PageTest, LinkedBoardIsPlayedOrKept) {
  std::string level = ShippedLevel("TOD00.SCR");
  const std::string bottom = "\"@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\"";
  const std::string mine = "@@@@@@@@@@@@@@@@@@@@!!!!!!!!!!@@@@@@@@@@";
  ASSERT_NE(level.find(bottom), std::string::npos);
  level.replace(level.find(bottom), bottom.size(), "\"" + mine + "\"");
  const std::string query = "?board=" + BoardLinkData(level);

  const std::string played = RunPresser(
      query, std::string(R"([[0,"click","board-play"],)") + kPlayLevel00 + R"([500,"state"]])");
  const std::string state = ElementText(played, "state");
  EXPECT_EQ(BoardRow(state, 40), mine) << BoardOf(state);
  EXPECT_NE(state.find("\"LevelNumber\": \"00\""), std::string::npos);

  const std::string kept =
      RunPresser(query, R"([[0,"click","board-keep"],[0,"until","storage","data-kept"],)"
                        R"([0,"take","level-list","text"],[0,"take","status","text"]])");
  EXPECT_NE(ElementText(kept, "took-level-list").find("TOD15.SCR"), std::string::npos)
      << ElementText(kept, "took-level-list");
  EXPECT_NE(ElementText(kept, "took-status").find("kept as TOD15.SCR"), std::string::npos)
      << ElementText(kept, "took-status");
}

}  // namespace
}  // namespace qtod::testing
