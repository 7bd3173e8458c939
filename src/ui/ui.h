// Keyboard, menus and forms in one include: the keyboard layer, the pop-up bar menu and the
// data-entry fields.
#pragma once

#include "ui/field.h"
#include "ui/key.h"
#include "ui/menu.h"
