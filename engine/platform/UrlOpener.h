#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens a web address in the desktop's browser (a store page, a link). Only http:// and
// https:// addresses are opened: a link that came from outside must not start another program
// through some other scheme. Every address opened is kept, and a headless run (or a test)
// keeps them without starting the browser.
class UrlOpener {
public:
    // False, with an error line, for an address that is not http(s) or cannot be opened.
    static bool Open(std::string_view url);
    static void SetLaunchBrowser(bool launch); // false: record only
    static const std::vector<std::string>& opened();
    static void Clear();
};

} // namespace engine
