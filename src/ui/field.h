// Data-entry fields and forms: a form is an array of field descriptors, each tying a prompt to
// a response buffer, an optional edit mask ("#AUL9ul"; other mask characters are literals) and
// a place in a window. The responses are edited in place.
#pragma once

#include <cstdint>

namespace ui {

struct KOV_DATASTRUCTURE;
using FieldFunction = int16_t (*)(int16_t index, int16_t event, KOV_DATASTRUCTURE* field);

// A response position of F_AFTERPROMPT (either coordinate) stands right after the prompt.
constexpr int16_t F_AFTERPROMPT = -1;

// The members a table leaves out take the defaults: no mask, the response right after the
// prompt, no help number, no function; an entry of defaults ends a table.
struct KOV_DATASTRUCTURE {
    const char* prompt = nullptr;  // null: no prompt; the response position must then be given
    char* response = nullptr;      // bufferLength + 1 bytes; null ends the form's array
    const char* mask = nullptr;    // bufferLength characters; null: free text
    int16_t bufferLength = 0;
    int16_t promptX = 0;
    int16_t promptY = 0;
    int16_t responseX = F_AFTERPROMPT;  // the form stores the place it finds there
    int16_t responseY = F_AFTERPROMPT;
    int32_t userFlags = 0;
    int16_t helpIndex = 0;
    FieldFunction userFunction = nullptr;
};
using KOV_DATA = KOV_DATASTRUCTURE;

// Events passed to a field's userFunction, and the w_fieldmode bits that enable them.
constexpr int16_t F_ENTER = 1;  // the field becomes current
constexpr int16_t F_LEAVE = 2;  // left by Tab, Enter or Down; a result of 0 keeps the user there
constexpr int16_t F_DRAWN = 4;  // drawn at the start of the form

// Form state, kept between calls.
extern int16_t __fieldIndex;    // current field, from 0
extern int16_t __fieldGoto;     // pending w_goto request (field number from 1), 0 for none
extern int16_t __fieldMode;     // w_fieldmode bits
extern int16_t __fieldHelpKey;  // F1
extern char __fieldPad;         // shown after a response in the form
extern char __editPad;          // shown for empty places while editing

// Room of the exit list a form builds from its own keys and the caller's, the ending 0 included;
// a longer caller's list is cut.
constexpr int kExitListRoom = 40;

int16_t w_field(int handle, KOV_DATA* fields, int promptAttr, int curPromptAttr, int respAttr,
                int curRespAttr);
int16_t w_fieldmode(int16_t mode);
void w_goto(int16_t field);
char w_fieldpad(char ch);
int16_t w_fieldhelp(int16_t key);
int16_t w_getmask(int handle, char* buffer, int length, const char* mask);
int16_t w_gets(int handle, char* buffer, int length);
char w_pad(char ch);
const int16_t* k_exitlist(const int16_t* list);

}  // namespace ui
