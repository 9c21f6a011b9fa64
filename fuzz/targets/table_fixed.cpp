// The text-table reader's fixed-width form: a header of typed columns, rows
// of their widths, a closing line.  Read row by row it gives what the rules
// say; searched by key, a row found holds the key, and in a table sorted by
// that column every key is found and no other.
#include <algorithm>
#include <set>

#include "table_model.h"

namespace {

using tablefuzz::Str;

struct Column {
    std::string name;
    char type;
    int width;
};

}  // namespace

M817_FUZZ_TARGET(table_fixed) {
    fuzz::Bytes in(data, size);
    const uint8_t shape = in.byte();
    const bool raw = shape & 0x80;
    std::string bytes;
    std::vector<Column> columns;
    size_t searched = 0;
    size_t rowsMade = 0;
    bool clean = true;  // no line break inside a cell
    std::string absent;

    if (raw) {
        // Any bytes: the row count may not come out whole.
        bytes = std::string(in.rest());
    } else {
        const size_t count = 1 + shape % 4;
        searched = (shape >> 2) % count;
        std::string header;
        for (size_t c = 0; c < count; ++c) {
            const uint8_t t = in.byte();
            const char type = "NAAX"[t % 4];
            const int width = 1 + (t >> 2) % 10;
            columns.push_back({"C" + std::to_string(c + 1), type, width});
            if (c) header += "|";
            header += columns.back().name + ":" + type + std::to_string(width);
        }
        const size_t rows = in.byte() % 17;
        rowsMade = rows;
        std::vector<std::string> cells(rows * count);
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = 0; c < count; ++c) {
                std::string cell(in.take(static_cast<size_t>(columns[c].width)));
                cell.resize(static_cast<size_t>(columns[c].width), ' ');
                clean = clean && cell.find_first_of("\r\n") == std::string::npos;
                cells[r * count + c] = cell;
            }
        absent = std::string(in.take(static_cast<size_t>(columns[searched].width)));
        // Sorted on the searched column, as a searchable table is.
        std::vector<size_t> order(rows);
        for (size_t r = 0; r < rows; ++r) order[r] = r;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return cells[a * count + searched] < cells[b * count + searched];
        });
        bytes = header + "\r\n";
        for (size_t r : order) {
            for (size_t c = 0; c < count; ++c) bytes += cells[r * count + c] + "|";
            bytes += "\r\n";
        }
        bytes += "#\r\n";
    }

    const auto path = fuzz::writeFile("t.tab", bytes);
    auto reader = rt::makeRef<torvalen::clsManejadorTxt>();
    const auto read = tablefuzz::readAndCheck(*reader, bytes, rt::fromUtf8(path.string()), u'|');
    if (raw) {
        // Searching whatever the header names finds only what it was asked.
        for (int16_t i = 1; i <= reader->intNum_Campos() && i <= 4; ++i) {
            const Str name = reader->strNombre_Campo(i);
            const Str key = read.empty() ? Str(u"0") : read.front()[0];
            reader->booBuscar(name, key);
        }
        reader->Terminar();
        return 0;
    }

    // The keys as the search compares them: padded to the column's width.
    const Column& col = columns[searched];
    const auto pad = [&](const Str& v) {
        return col.type == 'N' ? FuncionesBasicas::strAlinNumeroDer(v, static_cast<int16_t>(col.width), u"0")
                               : FuncionesBasicas::strAlinCadenaIzq(v, static_cast<int16_t>(col.width), u" ");
    };
    const Str name = rt::fromUtf8(col.name);
    std::vector<Str> keys;
    for (const auto& row : read) keys.push_back(pad(row[searched]));
    // Each row where the widths put it, and the keys in strictly ascending
    // order: then the search must find every key.
    bool ascending = clean && read.size() == rowsMade;
    for (size_t i = 1; i < keys.size(); ++i) ascending = ascending && keys[i - 1] < keys[i];

    const auto search = [&](const Str& key) {
        const bool found = reader->booBuscar(name, key);
        // A row found holds the key.
        if (found) FUZZ_CHECK(pad(reader->strValor_Campo(name)) == pad(key));
        return found;
    };
    for (const auto& row : read) {
        const bool found = search(row[searched]);
        if (ascending) FUZZ_CHECK(found);
    }
    const Str other = rt::Trim(rt::fromAnsi(absent));
    const bool known = std::find(keys.begin(), keys.end(), pad(other)) != keys.end();
    const bool found = search(other);
    if (ascending && !known) FUZZ_CHECK(!found);
    reader->Terminar();
    return 0;
}
