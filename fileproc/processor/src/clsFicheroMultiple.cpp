/*
 * Packs several files into one container and takes them out again. An entry is nine digits and a
 * blank, a header of that many bytes with size, name and description, and then the file's bytes;
 * the next entry follows directly. Opening walks these headers to build m_colIndice, which
 * extraction uses to find the data, so the index must match the file. Adding appends an entry and
 * then reads it back into the index. The methods share m_strNombre and m_colIndice, and open the
 * container anew whenever they need it.
 */
#include "recfmt/clsFicheroMultiple.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

#include "recfmt/Q_FICHEROS_ESPECIALES.h"
#include "recfmt/ZEV_FIC.h"
#include "rt/error.h"
#include "rt/faults.h"
#include "rt/file.h"
#include "rt/number.h"
#include "rt/path.h"
#include "rt/text.h"
#include "ui/msgbox.h"
#include "zev/ZEV_FIC.h"
#include "ZEV_FIC.h"

namespace recfmt {

using Str = std::u16string;

namespace {

constexpr int32_t kBloqueAgregar = 5000;
constexpr int32_t kBloqueExtraer = 10000;
// The nine digits of the header length and the blank after them.
constexpr int64_t kPrefijo = 10;

// Raises error 5 with a text of its own, for damaged headers and names that are refused.
[[noreturn]] void fallo(const Str& texto) { throw rt::Error(5, texto); }

// Turns an errno value into the matching Basic run-time error: 76 path not found, 70 permission
// denied, 61 disk full, 75 for anything else. Pass errno before another call can change it.
[[noreturn]] void falloSistema(int err) {
    switch (err) {
    case ENOENT: case ENOTDIR: rt::raise(76);
    case EACCES: case EPERM: case EROFS: rt::raise(70);
    case ENOSPC: case EDQUOT: rt::raise(61);
    default: rt::raise(75);
    }
}

auto caja(Str titulo) {
    return [titulo = std::move(titulo)](const rt::ErrObject& e) {
        ui::MsgBox(e.Description, ui::vbInformation, titulo);
    };
}

Str digitos(int64_t n) { return rt::fromAnsi(std::to_string(n)); }

// A name that stays inside the folder it is written to: no folder part, no
// drive, not "." or "..".
bool booNombreSimple(const Str& nombre) {
    if (nombre.empty() || nombre == u"." || nombre == u"..") return false;
    // A NUL counts as forbidden because c_str() would end the path there, and the name created
    // would differ from the one checked.
    for (char16_t c : nombre)
        if (c == u'\\' || c == u'/' || c == u':' || c == 0) return false;
    return true;
}

// Writes size bytes of the container from position pos into a new file
// beside the target and renames it over the target only when complete, so a
// failure leaves whatever the target was.  A replaced file keeps its
// permission bits.
void escribirJunto(const Str& contenedor, int64_t pos, int64_t size, const Str& destino) {
    std::string host = rt::resolvePath(destino);
    std::string carpeta = ".";
    // The temporary file must share the target's folder, since rename cannot cross file systems.
    // "/data/a.txt" gives "/data", "/a.txt" gives "/", and a bare name gives ".".
    if (auto barra = host.rfind('/'); barra != std::string::npos) carpeta = barra == 0 ? "/" : host.substr(0, barra);
    std::string temporal = carpeta + "/.m817_ext_XXXXXX";
    rt::faults::check(rt::faults::Op::Open);
    int fd = mkstemp(temporal.data());
    if (fd < 0) falloSistema(errno);
    bool hecho = false;
    try {
        struct stat st {};
        mode_t modo;
        // lstat does not follow links, so a symbolic link gets the default mode and the rename
        // replaces the link, not the file it points to.
        if (lstat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            modo = st.st_mode & 07777;
        } else {
            // The mask can be read only by setting it, so the second call puts it back at once. A
            // mask of 022 gives mode 0644.
            mode_t mascara = umask(0);
            umask(mascara);
            modo = 0666 & ~mascara;
        }
        // Needed because mkstemp creates the file for its owner alone.
        if (fchmod(fd, modo) != 0) falloSistema(errno);

        rt::FileGuard c = rt::FileGuard::open(contenedor, rt::OpenMode::Binary, rt::Access::Read);
        rt::Seek(c.number(), pos);
        std::string bloque;
        for (int64_t quedan = size; quedan > 0;) {
            // The string's size tells Get how much to read: 25000 bytes go in blocks of 10000,
            // 10000 and 5000.
            bloque.assign(static_cast<size_t>(std::min<int64_t>(quedan, kBloqueExtraer)), '\0');
            int32_t leidos = rt::Get(c.number(), bloque);
            // A short read means the container ends before the entry does; going on would pad the
            // file with zeros.
            if (leidos != static_cast<int32_t>(bloque.size())) rt::raise(62);
            rt::faults::check(rt::faults::Op::Write);
            for (size_t hechos = 0; hechos < bloque.size();) {
                // write may accept only part of the block, so the loop advances by what was taken.
                // An interrupted call is simply repeated.
                ssize_t w = ::write(fd, bloque.data() + hechos, bloque.size() - hechos);
                if (w < 0) {
                    if (errno == EINTR) continue;
                    falloSistema(errno);
                }
                hechos += static_cast<size_t>(w);
            }
            quedan -= leidos;
        }
        c.reset();
        // The result is checked because a delayed write error may show up only on closing, and the
        // target must not be replaced then. fd becomes -1 on both paths so the handler below does
        // not close it again.
        if (::close(fd) != 0) {
            fd = -1;
            falloSistema(errno);
        }
        fd = -1;
        rt::faults::check(rt::faults::Op::Rename);
        if (::rename(temporal.c_str(), host.c_str()) != 0) falloSistema(errno);
        hecho = true;
    } catch (...) {
        if (fd >= 0) ::close(fd);
        if (!hecho) ::unlink(temporal.c_str());
        throw;
    }
}

}  // namespace

clsFicheroMultiple::clsFicheroMultiple() : m_colIndice(rt::makeRef<rt::Collection>()) {}

void clsFicheroMultiple::Cerrar() {
    m_strNombre.clear();
    m_colIndice = rt::makeRef<rt::Collection>();
}

// Opening for output empties an existing file, so its former entries are lost. The guard closes it
// before booAbrir reads it back as a container without entries.
bool clsFicheroMultiple::booCrear(const Str& p_strFichero) {
    bool creado = rt::trapLeave(
        false,
        [&] {
            rt::FileGuard f = rt::FileGuard::open(p_strFichero, rt::OpenMode::Output);
            return true;
        },
        caja(u"Crear"));
    return creado && booAbrir(p_strFichero);
}

bool clsFicheroMultiple::booAbrir(const Str& p_strFichero) {
    return rt::trapLeave(
        false,
        [&] {
            Cerrar();
            // Set before the index is loaded because the reader opens the file by this name; it is
            // cleared again on failure.
            m_strNombre = p_strFichero;
            if (!booCargarIndice()) {
                m_strNombre.clear();
                return false;
            }
            return true;
        },
        [this](const rt::ErrObject& e) {
            m_strNombre.clear();
            ui::MsgBox(e.Description, ui::vbInformation, u"Abrir");
        });
}

bool clsFicheroMultiple::booCargarIndice() {
    m_colIndice = rt::makeRef<rt::Collection>();
    return booLeerEntradas(1);
}

// Last byte the index accounts for, or 0 with no entries. Data at 43 with size 100 ends at 142.
// Worked out in 64 bits because the sum may exceed the 32-bit range.
int64_t clsFicheroMultiple::lngFinIndice() const {
    const int32_t n = lngItemNumero();
    return n == 0 ? 0 : int64_t{lngItemPosicion(n)} + lngItemTamaño(n) - 1;
}

// Appends to m_colIndice without clearing it, so a start of 1 needs an empty index, which
// booCargarIndice provides. A later start must be the first byte of an entry.
bool clsFicheroMultiple::booLeerEntradas(int64_t p_lngDesde) {
    return rt::trapLeave(
        false,
        [&] {
            rt::FileGuard f = rt::FileGuard::open(m_strNombre, rt::OpenMode::Binary, rt::Access::Read);
            const int64_t n = rt::LOF(f.number());
            // A newly created container has no bytes and is valid, with an empty index.
            if (n == 0) return true;
            // The prefix and the smallest header accepted already take 12 bytes, which leaves no
            // room for the header's text.
            if (n <= 12) return false;
            int64_t p = p_lngDesde;
            std::string bytes;
            while (p <= n) {
                // Every length and size is checked against the file before it
                // is used, so a damaged header can neither loop nor read past
                // the end.
                if (p + kPrefijo - 1 > n) fallo(u"Cabecera incompleta en la posición " + digitos(p));
                bytes.assign(kPrefijo, '\0');
                rt::Get(f.number(), p, bytes);
                double l = rt::Val(rt::fromAnsi(bytes));
                // The comparison is written as a negation so that a NaN fails too, and the bounds
                // are tested as doubles before the value is cast to an integer.
                if (!(l >= 2) || l != std::floor(l) || p + kPrefijo + l - 1 > static_cast<double>(n))
                    fallo(u"Longitud de cabecera no válida en la posición " + digitos(p));
                bytes.assign(static_cast<size_t>(l), '\0');
                rt::Get(f.number(), bytes);
                // With p at 1 and a header length of 32, the data starts at 43; a size of 100 then
                // puts the next entry at 143.
                const int64_t datos = p + kPrefijo + static_cast<int64_t>(l);

                rt::Collection items;
                if (!Q_FICHEROS_ESPECIALES::booDescomponerRegistroLlaves(rt::fromAnsi(bytes), items)) return false;
                if (items.Count() < 3) fallo(u"Cabecera incompleta en la posición " + digitos(p));
                double tam = rt::Val(items.Item(1).toStr());
                // A size of 0 passes: its data ends one byte before it starts, which is the last
                // byte of the header.
                if (!(tam >= 0) || tam != std::floor(tam) || tam > 2147483647.0 ||
                    datos + static_cast<int64_t>(tam) - 1 > n)
                    fallo(u"Tamaño no válido en la posición " + digitos(p));
                // Positions are kept as 32-bit numbers, so an entry whose data starts beyond that
                // range cannot be indexed.
                if (datos > 2147483647) rt::raise(6);

                auto entrada = rt::makeRef<rt::Collection>();
                entrada->Add(items.Item(2), Str(u"NOMBRE"));
                entrada->Add(items.Item(3), Str(u"DESCRIPCION"));
                entrada->Add(rt::Variant(static_cast<int32_t>(tam)), Str(u"TAMAÑO"));
                entrada->Add(rt::Variant(static_cast<int32_t>(datos)), Str(u"POSICION"));
                m_colIndice->Add(rt::Variant(entrada));
                p = datos + static_cast<int64_t>(tam);
            }
            return true;
        },
        caja(u"Cargar"));
}

// Works in two stages: the bytes are appended, then the index is updated from the file. A false
// from the second stage leaves the new entry in the container.
bool clsFicheroMultiple::booAgregarFichero(const Str& p_strFichero, const Str& p_strDescripcion) {
    int64_t desde = 1;
    bool agregado = rt::trapLeave(
        false,
        [&] {
            const Str ruta = rt::Trim(p_strFichero);
            if (rt::GetAttr(ruta) & rt::vbDirectory) rt::raise(75);
            // This size goes into the header before any data is copied, so the copy below must
            // deliver exactly that many bytes.
            const int32_t tam = rt::FileLen(ruta);
            Str nombre = ZEV_FIC::strExtraerNombreFichero(ruta);
            // A path may separate its folders with "/" too; the entry keeps
            // the file's name alone.
            if (const size_t barra = nombre.rfind(u'/'); barra != Str::npos) nombre = rt::Trim(nombre.substr(barra + 1));

            rt::FileGuard c = rt::FileGuard::open(m_strNombre, rt::OpenMode::Binary, rt::Access::Write);
            const int64_t antes = rt::LOF(c.number());
            // An index that accounts for every byte so far needs only the new
            // entry read; one that does not (the file changed under it) is
            // read again whole.
            desde = antes == lngFinIndice() ? antes + 1 : 1;
            try {
                rt::Collection items;
                items.Add(rt::Variant(tam));
                items.Add(rt::Variant(nombre));
                items.Add(rt::Variant(rt::Trim(p_strDescripcion)));
                std::string cabecera = rt::toAnsi(Q_FICHEROS_ESPECIALES::strComponerRegistroLlaves(items));
                if (cabecera.empty()) rt::raise(5);
                // The two extra bytes are the line break written after the header; the reader
                // counts them as part of it.
                const int64_t l = static_cast<int64_t>(cabecera.size()) + 2;
                // Nine digits are all the prefix can hold; a longer number would shift everything
                // after it.
                if (l > 999999999) rt::raise(6);
                char prefijo[32];
                std::snprintf(prefijo, sizeof prefijo, "%09lld ", static_cast<long long>(l));
                rt::Put(c.number(), antes + 1, std::string(prefijo) + cabecera + "\r\n");

                rt::FileGuard o = rt::FileGuard::open(ruta, rt::OpenMode::Binary, rt::Access::Read);
                std::string bloque;
                for (int32_t quedan = tam; quedan > 0;) {
                    bloque.assign(static_cast<size_t>(std::min(quedan, kBloqueAgregar)), '\0');
                    // A source that shrank since it was measured ends here and the entry is
                    // undone; bytes added to it since then are not copied.
                    if (rt::Get(o.number(), bloque) != static_cast<int32_t>(bloque.size())) rt::raise(62);
                    rt::Put(c.number(), bloque);
                    quedan -= static_cast<int32_t>(bloque.size());
                }
                o.reset();
                c.reset();
            } catch (...) {
                // The container goes back to what it held: an incomplete entry
                // would be misread by every later load.
                c.reset();
                // Comes after closing, so that nothing still pending can be written behind the
                // cut. The result is ignored in order to rethrow the error that caused it.
                [[maybe_unused]] int r = ::truncate(rt::resolvePath(m_strNombre).c_str(), static_cast<off_t>(antes));
                throw;
            }
            return true;
        },
        caja(u"Agregar Archivo: '" + p_strFichero + u"'."));
    if (!agregado) return false;
    // True for the first entry of an empty container as well, where a full load reads the same
    // bytes.
    if (desde == 1) return booCargarIndice();
    return booLeerEntradas(desde);
}

// Number 0 extracts all entries, in order. If one fails, those already written stay, and of two
// entries with the same name the later replaces the earlier. The folder parameter is changed in
// the caller: trimmed, or filled with the container's own folder when blank.
bool clsFicheroMultiple::booExtraerFichero(int32_t& p_lngNumero, Str& p_strCarpeta, Str& p_strNuevoNombre) {
    return rt::trapLeave(
        false,
        [&] {
            int32_t desde = 1, hasta = lngItemNumero();
            if (p_lngNumero != 0) {
                if (p_lngNumero < 1 || p_lngNumero > lngItemNumero()) rt::raise(9);
                desde = hasta = p_lngNumero;
            }
            p_strCarpeta = rt::Trim(p_strCarpeta);
            if (p_strCarpeta.empty()) p_strCarpeta = ZEV_FIC::strExtraerRuta(m_strNombre);

            auto nombreDe = [&](int32_t i) {
                // A new name applies only to a single numbered entry; used for all of them it
                // would make each overwrite the last.
                if (p_lngNumero > 0 && !rt::Trim(p_strNuevoNombre).empty()) return rt::Trim(p_strNuevoNombre);
                return rt::Trim(strItemNombre(i));
            };
            // Names come from the container: nothing is written unless every
            // one stays inside the folder.
            for (int32_t i = desde; i <= hasta; ++i)
                if (!booNombreSimple(nombreDe(i))) fallo(u"Nombre de fichero no permitido: '" + nombreDe(i) + u"'");
            // Nor is the container, which is read while they are written.
            struct stat propio {};
            if (::stat(rt::resolvePath(m_strNombre).c_str(), &propio) == 0)
                for (int32_t i = desde; i <= hasta; ++i) {
                    struct stat st {};
                    const Str destino = ZEV_FIC::strComponerRuta(p_strCarpeta, nombreDe(i));
                    // Compares device and inode rather than names, so another spelling of the path
                    // or a hard link is recognised too.
                    if (::lstat(rt::resolvePath(destino).c_str(), &st) == 0 && st.st_dev == propio.st_dev &&
                        st.st_ino == propio.st_ino)
                        fallo(u"El fichero '" + nombreDe(i) + u"' es el propio contenedor: no se extrae sobre él");
                }
            for (int32_t i = desde; i <= hasta; ++i)
                escribirJunto(m_strNombre, lngItemPosicion(i), lngItemTamaño(i),
                              ZEV_FIC::strComponerRuta(p_strCarpeta, nombreDe(i)));
            return true;
        },
        caja(Str()));
}

namespace {
// Entries count from 1. A number outside the index gives an empty Variant and no error, and the
// accessors below convert that. The keys must be spelled as booLeerEntradas stores them.
rt::Variant valorDe(const rt::Collection& indice, int32_t n, const char16_t* clave) {
    if (n < 1 || n > indice.Count()) return rt::Variant();
    return indice.Item(n).objectAs<rt::Collection>()->Item(clave);
}
}  // namespace

Str clsFicheroMultiple::strItemNombre(int32_t n) const { return valorDe(*m_colIndice, n, u"NOMBRE").toStr(); }
Str clsFicheroMultiple::strItemDescripcion(int32_t n) const {
    return valorDe(*m_colIndice, n, u"DESCRIPCION").toStr();
}
int32_t clsFicheroMultiple::lngItemTamaño(int32_t n) const { return valorDe(*m_colIndice, n, u"TAMAÑO").toLong(); }
int32_t clsFicheroMultiple::lngItemPosicion(int32_t n) const {
    return valorDe(*m_colIndice, n, u"POSICION").toLong();
}

}  // namespace recfmt
