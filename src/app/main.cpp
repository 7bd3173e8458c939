#include "app/app.h"

int main() {
    return app::terminal_main();
}
