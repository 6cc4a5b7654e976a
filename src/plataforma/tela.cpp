// The screens' work areas: the monitors' on Windows, none elsewhere.
#include "plataforma/tela.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace plataforma {

#ifdef _WIN32

namespace {

// Called by EnumDisplayMonitors once per monitor with the vector passed in `dados`; returning TRUE
// keeps the enumeration going, so a monitor whose info cannot be read is skipped.
BOOL CALLBACK juntar_tela(HMONITOR monitor, HDC, LPRECT, LPARAM dados) {
  auto& areas = *reinterpret_cast<std::vector<Retangulo>*>(dados);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& r = info.rcWork;
  const Retangulo area{r.left, r.top, r.right - r.left, r.bottom - r.top};
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    // Inserted at the front so the primary screen comes first whatever order the monitors arrive
    // in.
    areas.insert(areas.begin(), area);
  } else {
    areas.push_back(area);
  }
  return TRUE;
}

}  // namespace

std::vector<Retangulo> areas_de_trabalho() {
  std::vector<Retangulo> areas;
  // The callback fills `areas` before this call returns.
  EnumDisplayMonitors(nullptr, nullptr, juntar_tela, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

#else

std::vector<Retangulo> areas_de_trabalho() {
  return {};
}

#endif

}  // namespace plataforma
