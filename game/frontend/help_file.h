// The help pages of the first four languages, one ini file each:
//
//   [Misc]      Items (default 1; beyond 255 ignored), Pages (default 1)
//   [Item 1] .. [Item 255]
//               img (picture of equal frames), width, height (20), FPS (30),
//               frames (1), Text
//
// The fifth language has no file: its help is one empty item on one page.
#pragma once

// "Settings/Language/helpe.ini" .. "helpf.ini" for languages 0..3, else null.
const char* HelpFileName(int language);

// Reads the file of LanguageIndex into the help items of the menu objects.
void LoadHelpItems();
// Frees each loaded item's picture and animation.
void FreeHelpItems();
