// The text-table reader on "@" tables, the form of the page layouts.
#include "table_model.h"

M817_FUZZ_TARGET(table_at) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto path = fuzz::writeFile("t.tab", bytes);
    auto reader = rt::makeRef<torvalen::clsManejadorTxt>();
    tablefuzz::readAndCheck(*reader, bytes, rt::fromUtf8(path.string()), u'@');
    reader->Terminar();
    return 0;
}
