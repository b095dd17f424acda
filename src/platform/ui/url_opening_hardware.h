#pragma once

namespace dvz {

// Whether the phone opens the URLs the application hands it (the settings pages, "tel://"): a
// phone may refuse any of them.
struct URLOpeningHardware {
  bool opensURLs = true;
};

}  // namespace dvz
