#pragma once
// The page's local storage, where the browser keeps the preference store
// (PrefStore's browser storage is in local_storage_prefs.cpp).

namespace hangar {

// False when the page may not use its storage at all (site data blocked):
// progress then lasts only as long as the page is open.
bool PageStorageUsable();

}  // namespace hangar
