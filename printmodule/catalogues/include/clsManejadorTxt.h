// Reader of the print module's delimited text tables: a header line of column
// names, then one row per line, each value found by its column's name.
// Blank lines and lines that start with the comment character are skipped
// wherever they stand.  A header of typed columns (NAME:A20) declares a
// fixed-width table, which booBuscar can search by key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rt/collection.h"
#include "rt/object.h"

namespace torvalen {

class clsManejadorTxt : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsManejadorTxt();
    // Closes the file if the caller did not.
    ~clsManejadorTxt() override;

    Str strCar_SeparadorDeCampos() const { return m_strSeparador; }
    Str strCar_Comentario() const { return m_strComentario; }
    Str strCar_EspacioInterno() const { return m_strEspacio; }
    // Empty while no caller has set one.
    Str strCar_SeparadorInterno() const { return m_strSeparadorInterno; }

    // Name of column p_intIndice (1-based), as stored: upper case, the name
    // part of a typed column; "" outside 1..intNum_Campos.
    Str strNombre_Campo(int16_t p_intIndice) const;
    // True while not started, and once a line read was the file's last line.
    bool booEof() const;
    int16_t intNum_Campos() const;
    void Terminar();
    // The current row's value of a column (name without case); "" while no
    // row is current or the table has no such column.
    Str strValor_Campo(const Str& p_strCampo) const;
    // That value read by the print module's number validator; 0 when empty
    // or not a valid number.
    double dblValor_Campo(const Str& p_strCampo) const;

    // Opens a table and reads its header.  Each character given contributes
    // its first character; left out, the field separator is "|", the comment
    // "#", the internal space "Ç", and the internal separator keeps its value.
    // False, silently, when the file cannot be opened.
    bool booIniciar(const Str& p_strFichero,
                    const std::optional<Str>& p_strCar_SeparadorDeCampos = std::nullopt,
                    const std::optional<Str>& p_strCar_Comentario = std::nullopt,
                    const std::optional<Str>& p_strCar_EspacioInterno = std::nullopt,
                    const std::optional<Str>& p_strCar_SeparadorInterno = std::nullopt);

    // Reads the next row and makes it current.  Answers false when no
    // further row was found: then no row is current (every value reads "").
    // Loaders loop "while (LineaInput()) use the row", which sees every row
    // exactly once whatever follows the last one.
    bool LineaInput();

    // Binary search of a fixed-width table, whose rows are in ascending order
    // of the column: true with the found row current.
    bool booBuscar(const Str& p_strCampo, const Str& p_strValor);

private:
    void vCargarLinea();
    void intCargarCabecera();
    bool intCargarDatos();
    void mostrarError(const char16_t* paso) const;

    Str m_strSeparador = u"|";
    Str m_strComentario = u"#";
    Str m_strEspacio = u"\u00C7";
    Str m_strSeparadorInterno;

    int16_t m_intFichero = 0;
    int32_t m_lngLongitudFichero = 0;
    int32_t m_lngLongitudCabecera = 0;

    bool m_booIniciado = false;
    bool m_booEof = false;
    Str m_strLinea;

    std::vector<Str> m_colNombres;
    // Width (16-bit) and type character of each typed column, by name.
    rt::Ref<rt::Collection> m_colAnchos;
    rt::Ref<rt::Collection> m_colTipos;

    bool m_booFijo = false;
    int32_t m_lngR = 0;
    int32_t m_lngFilas = 0;

    // Values of the current row by column name; none while no row is current.
    rt::Ref<rt::Collection> m_colValores;
};

}  // namespace torvalen
