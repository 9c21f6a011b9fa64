// The print module's program.  Its command line is the text after the
// program's name: the arguments joined with single blanks, quotes kept.
#include "Main_Codigo.h"
#include "Vistas.h"
#include "rt/app.h"

int main(int argc, char** argv) {
    rt::setCommandLine(argc, argv);
    // The windows are drawn where there is a display; elsewhere nothing
    // waits for an answer.
    torvalen::InstalarVistas();
    Main_Codigo::Main();
    // The outcome is in the run INI and the error log, not here.
    return 0;
}
