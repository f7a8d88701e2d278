// Opens a web address in the system's browser: the program's only action outside its window.
#pragma once

#include <functional>

class QWidget;

namespace UrlOpener {

using Function = std::function<void(QWidget* owner, const char* address)>;

// Asks the system to open the address, owned by the given window. The outcome is not reported:
// a browser that fails to start changes nothing in the program.
void Open(QWidget* owner, const char* address);

// Puts another opener in the system's place (tests); an empty one restores the system's.
// Returns the opener it replaces.
Function Replace(Function opener);

}  // namespace UrlOpener
