// SPDX-License-Identifier: MIT
// Menu items as a screen reader reads them. An item's text holds the key
// shown beside it after '\t' ("&Öffnen...\tStrg+O"), as the frame handles
// the keys itself; Qt would read that key as part of the name.
#pragma once

// From now on every item of a menu or menu bar is named by its text before
// the '\t', without the mnemonic mark ("Öffnen..."), and gives the key
// after it as its shortcut ("Strg+O"), as Qt gives an action's shortcut.
void install_menu_item_access();
