// What a delimited text table holds, worked out from its bytes by the
// table rules alone, and the check that the reader hands out exactly that.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "FuncionesBasicas.h"
#include "clsManejadorTxt.h"
#include "fuzz/fuzz.h"
#include "rt/text.h"

namespace tablefuzz {

using Str = std::u16string;

// Lines as line input gives them: CR LF, a lone CR or a lone LF ends one.
inline std::vector<Str> linesOf(const std::string& bytes) {
    const Str text = rt::fromAnsi(bytes);
    std::vector<Str> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && text[j] != u'\r' && text[j] != u'\n') ++j;
        lines.push_back(text.substr(i, j - i));
        if (j < text.size()) j += (text[j] == u'\r' && j + 1 < text.size() && text[j + 1] == u'\n') ? 2 : 1;
        i = j;
    }
    return lines;
}

// The width that ends a typed header item: its leading decimal number
// (blanks before it skipped), rounded half to even.
inline double widthOf(const Str& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    double v = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) v = v * 10 + (s[i] - u'0');
    if (i < s.size() && s[i] == u'.') {
        double scale = 0.1;
        for (++i; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, scale /= 10) v += (s[i] - u'0') * scale;
    }
    return std::nearbyint(v);
}

// Pieces at a one-character separator; a trailing separator adds none.
inline std::vector<Str> piecesOf(const Str& line, char16_t sep) {
    std::vector<Str> out;
    size_t c = 0;
    while (c < line.size()) {
        size_t at = line.find(sep, c);
        if (at == Str::npos) at = line.size();
        out.push_back(line.substr(c, at - c));
        c = at + 1;
    }
    return out;
}

struct Model {
    std::vector<Str> names;
    std::vector<std::vector<Str>> rows;  // the value of each column
};

inline Model modelOf(const std::string& bytes, char16_t sep, char16_t comment, char16_t space,
                     std::optional<char16_t> inner) {
    Model m;
    std::vector<Str> significant;
    const std::vector<Str> lines = linesOf(bytes);
    for (const Str& l : lines) {
        const Str t = rt::Trim(l);
        if (!t.empty() && t[0] != comment) significant.push_back(t);
    }
    if (significant.empty()) return m;
    std::vector<Str> typed;
    for (const Str& piece : piecesOf(significant[0], sep)) {
        const Str item = rt::UCase(rt::Trim(piece));
        const size_t colon = item.find(u':');
        if (colon == Str::npos) {
            m.names.push_back(item);
            continue;
        }
        // A width too large for 16 bits ends the header before the name; a
        // second typed column of a name ends it after the name.
        if (widthOf(item.substr(std::min(item.size(), colon + 2))) > 32767) break;
        const Str name = item.substr(0, colon);
        m.names.push_back(name);
        if (std::any_of(typed.begin(), typed.end(), [&](const Str& t) { return rt::equalsText(t, name); })) break;
        typed.push_back(name);
    }
    for (size_t r = 1; r < significant.size(); ++r) {
        const Str& line = significant[r];
        const bool withSpace = line.find(space) != Str::npos;
        const bool withInner = inner && line.find(*inner) != Str::npos;
        const auto pieces = piecesOf(line, sep);
        std::vector<Str> values;
        for (size_t i = 0; i < m.names.size(); ++i) {
            Str v = i < pieces.size() ? rt::Trim(pieces[i]) : Str();
            if (withSpace) v = FuncionesBasicas::strSustituirString(v, Str(1, space), u" ", false, 1);
            if (withInner) v = FuncionesBasicas::strSustituirString(v, Str(1, *inner), Str(1, sep), false, 1);
            values.push_back(v);
        }
        m.rows.push_back(std::move(values));
    }
    return m;
}

// The value of a named column in a row of the model ("" without such a
// column), the first column of the name.
inline Str valueOf(const Model& m, size_t row, const Str& name) {
    for (size_t i = 0; i < m.names.size(); ++i)
        if (rt::equalsText(m.names[i], name)) return m.rows[row][i];
    return {};
}

// Index of the first column of each name; a later one of the same name
// never files its value.
inline std::vector<size_t> firstColumns(const std::vector<Str>& names) {
    std::vector<size_t> out;
    for (size_t i = 0; i < names.size(); ++i) {
        bool earlier = false;
        for (size_t j = 0; j < i && !earlier; ++j) earlier = rt::equalsText(names[j], names[i]);
        if (!earlier) out.push_back(i);
    }
    return out;
}

// Reads the whole table and checks every row and value against the model.
// Answers the values read, row by row.
inline std::vector<std::vector<Str>> readAndCheck(torvalen::clsManejadorTxt& reader, const std::string& bytes,
                                                  const Str& path, char16_t sep) {
    const Model m = modelOf(bytes, sep, u'#', u'\u00C7', std::nullopt);
    FUZZ_CHECK(reader.booIniciar(path, Str(1, sep)));
    FUZZ_CHECK(static_cast<size_t>(reader.intNum_Campos()) == m.names.size());
    for (size_t i = 0; i < m.names.size() && i < 32000; ++i)
        FUZZ_CHECK(reader.strNombre_Campo(static_cast<int16_t>(i + 1)) == m.names[i]);
    FUZZ_CHECK(reader.strNombre_Campo(0).empty());

    const auto columns = firstColumns(m.names);
    std::vector<std::vector<Str>> read;
    // Every row once, and then no more.
    while (reader.LineaInput()) {
        FUZZ_CHECK(read.size() < m.rows.size());
        const auto& expected = m.rows[read.size()];
        std::vector<Str> values;
        for (size_t i : columns) {
            const Str v = reader.strValor_Campo(m.names[i]);
            FUZZ_CHECK(v == expected[i]);
            reader.dblValor_Campo(m.names[i]);
            values.push_back(v);
        }
        read.push_back(std::move(values));
    }
    FUZZ_CHECK(read.size() == m.rows.size());
    FUZZ_CHECK(reader.booEof());
    FUZZ_CHECK(!reader.LineaInput());
    // The reader's own boxes, and the number validator's for a number
    // beyond the range of a double.
    for (const auto& box : fuzz::boxes().boxes)
        FUZZ_CHECK(box.title.rfind(u"[MANTXT10]", 0) == 0 || box.title == u"[VALNUM10]Analizar");
    return read;
}

}  // namespace tablefuzz
