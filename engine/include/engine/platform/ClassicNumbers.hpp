#pragma once
// Numbers in the game's files, saves and log are read and written the C way ("0.5"), whatever
// the player's locale.

namespace engine {

// Makes the calling thread read and write numbers the C way from now on, even while another
// thread switches the process's locale. SDL's X11 video set-up does that for a moment (to open
// the input method in the player's locale) on the window's thread, while the main thread reads
// the game's files: with a decimal comma, "0.5" would read as 0 and a save could be written with
// "0,5" in it.
void UseClassicNumbersOnThisThread();

}  // namespace engine
