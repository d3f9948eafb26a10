#pragma once
// The grey hints that the text boxes show while they are empty.

// Gives each text box its hint, shown while the box is empty and has no
// focus. The boxes' texts stay as they are.
void setCueBanners();
