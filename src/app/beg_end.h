// The graphic title and closing screens. Each enters graphics mode, draws, holds the picture
// and leaves graphics mode again; a graphics failure ends the program with status 1.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Shared by both screens: the driver asked for (0, detect) and what start-up found.
extern int16_t GraphDriver;
extern int16_t GraphMode;
extern int16_t MaxColors;  // highest colour number + 1
extern int16_t MaxX;
extern int16_t MaxY;

// The title, large and centred, over STARS coloured pixels; held for five seconds.
void beginning(const char* Title, int16_t STARS);
// Header line, framed message, status bar "That's all Folks" and stars; held for three
// seconds, then cleared.
void ending(const char* header, const char* Message, int16_t STARS);

// The line a graphics failure prints: " Graphics System Error: " and the error's text.
std::string graphics_error_line(int16_t code);

}  // namespace app
