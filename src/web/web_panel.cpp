// The page's panels and the program: the requests, the state, the settings shown.
// Browser build only.
#ifdef __EMSCRIPTEN__

#include "web/web_panel.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, qtod_page_take_requests, (), { return QtodPage.takeRequests(); });
EM_JS(void, qtod_page_give_state, (const char* state), { QtodPage.giveState(UTF8ToString(state)); });
EM_JS(void, qtod_page_show_settings, (const char* file, int pc, int pace, int volume, int pause), {
  QtodPage.showSettings(UTF8ToString(file), {arrows: pc ? 'pc' : 'keypad', pace, volume,
                                             pause_on_focus_loss: pause ? 'yes' : 'no'});
});
// clang-format on

namespace qtod::page {

int TakeRequests() {
  return qtod_page_take_requests();
}

void GiveState(const std::string& stateJson) {
  qtod_page_give_state(stateJson.c_str());
}

void ShowSettings(const HostOptions& options, const std::string& file) {
  qtod_page_show_settings(file.c_str(), options.keyMap.arrows == ArrowMode::Pc ? 1 : 0,
                          options.pacePercent, options.volume, options.pauseOnFocusLoss ? 1 : 0);
}

}  // namespace qtod::page

#endif
