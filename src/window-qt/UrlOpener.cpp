/*
 * Opens an address with a replaceable opener: the stored function when one is set, otherwise the
 * Windows shell or Qt's desktop services.
 */
#include "UrlOpener.h"

#include <QWidget>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <QDesktopServices>
#include <QUrl>
#endif

namespace UrlOpener {
namespace {

void OpenWithSystem(QWidget* owner, const char* address) {
#ifdef _WIN32
  HWND window = owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
  ShellExecuteA(window, "open", address, nullptr, nullptr, SW_SHOW);
#else
  (void)owner;
  QDesktopServices::openUrl(QUrl::fromEncoded(address));
#endif
}

// A function-local static, so it exists before its first use; an empty Function means the system's
// opener is used.
Function& Current() {
  static Function current;
  return current;
}

}  // namespace

void Open(QWidget* owner, const char* address) {
  if (Current())
    Current()(owner, address);
  else
    OpenWithSystem(owner, address);
}

Function Replace(Function opener) { return std::exchange(Current(), std::move(opener)); }

}  // namespace UrlOpener
