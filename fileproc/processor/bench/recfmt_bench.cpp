// Benchmark (not a test): every record of a generated data file identified
// and verified against the sample format set, raced against awk checking
// the same fields' widths and digit rules on the same file.  Each side's
// time is the median of five passes in CPU time (ours: this thread's; awk:
// the child's user and system time), both on one core, so a busy machine
// moves both alike.
// Prints records per second of both, the ratio, and the peak memory after a
// file a tenth as long and after the whole one; fails when we are not at
// least 5 times faster than awk or when the memory grows with the file.
//
//     recfmt_bench [records]      (1000000 by default)
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clsProcesadorFicheros.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace {

namespace fs = std::filesystem;
using Str = std::u16string;
constexpr int kPasadas = 5;

// The sample data file's records, repeated up to the count.
void generar(const fs::path& muestra, const fs::path& destino, long registros) {
    std::ifstream in(muestra, std::ios::binary);
    std::vector<std::string> lineas;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty()) lineas.push_back(l);
    }
    std::ofstream out(destino, std::ios::binary);
    for (long i = 0; i < registros; ++i) out << lineas[static_cast<size_t>(i) % lineas.size()] << "\r\n";
}

// The rules the sample formats give each record type: its width and the
// spans that must hold digits only.
const char* const kAwk = R"AWK(
{
  sub(/\r$/, "")
  t = substr($0, 1, 3); n = length($0); ok = 0
  if (t == "INI") ok = n == 50 && substr($0, 4, 8) ~ /^[0-9]+$/
  else if (t == "DAT") ok = n == 55 && substr($0, 4, 18) ~ /^[0-9]+$/ && substr($0, 25, 8) ~ /^[0-9]+$/ && substr($0, 36, 8) ~ /^[0-9]+$/ && substr($0, 47, 8) ~ /^[0-9]+$/
  else if (t == "FIR") ok = n == 23 && substr($0, 4, 20) ~ /^[0-9]+$/
  if (ok) c++
}
END { print c + 0 }
)AWK";

long maxRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Resultado {
    long correctos = 0;
    double segundos = 0;
};

double cpuHilo() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double cpuHijos() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// The file read a block at a time, its whole lines decoded at once, each
// line (without its CR LF) handed to the processor in one reused text, as
// a caller going through a data file would.
Resultado nuestro(recfmt::clsProcesadorFicheros& p, const fs::path& fichero) {
    const double t0 = cpuHilo();
    Resultado r;
    FILE* f = std::fopen(fichero.c_str(), "rb");
    if (!f) return r;
    auto errores = rt::makeRef<rt::Collection>();
    Str codigo, registro;
    std::vector<char> bloque(1 << 20);
    size_t guardado = 0;
    // One byte is one character in the code page: the line ends found in
    // the bytes are where the text breaks.
    const auto lineas = [&](std::string_view bytes) {
        const Str texto = rt::fromAnsi(bytes);
        for (size_t desde = 0; desde < texto.size();) {
            const void* nl = std::memchr(bytes.data() + desde, '\n', bytes.size() - desde);
            const size_t hasta = nl ? static_cast<size_t>(static_cast<const char*>(nl) - bytes.data()) : bytes.size();
            size_t largo = hasta - desde;
            if (largo > 0 && texto[desde + largo - 1] == u'\r') --largo;
            if (largo > 0) {
                registro.assign(texto, desde, largo);
                if (p.booFTO_Validar_Extendida(registro, errores, codigo)) ++r.correctos;
                if (errores->Count() > 0) errores = rt::makeRef<rt::Collection>();
            }
            desde = hasta + 1;
        }
    };
    for (;;) {
        const size_t leido = std::fread(bloque.data() + guardado, 1, bloque.size() - guardado, f);
        const size_t fin = guardado + leido;
        if (leido == 0) {
            lineas(std::string_view(bloque.data(), fin));
            break;
        }
        // Whole lines now; the part after the last line end waits for the next block.
        const std::string_view leidos(bloque.data(), fin);
        const size_t ultimo = leidos.rfind('\n');
        const size_t completos = ultimo == std::string_view::npos ? 0 : ultimo + 1;
        lineas(leidos.substr(0, completos));
        guardado = fin - completos;
        std::memmove(bloque.data(), bloque.data() + completos, guardado);
        // A line longer than the block doubles it.
        if (guardado == bloque.size()) bloque.resize(bloque.size() * 2);
    }
    std::fclose(f);
    r.segundos = cpuHilo() - t0;
    return r;
}

Resultado awk(const fs::path& programa, const fs::path& fichero) {
    Resultado r;
    const std::string orden = "awk -f '" + programa.string() + "' '" + fichero.string() + "'";
    const double t0 = cpuHijos();
    FILE* f = ::popen(orden.c_str(), "r");
    if (!f) return r;
    char buf[64] = {};
    if (std::fgets(buf, sizeof buf, f)) r.correctos = std::atol(buf);
    ::pclose(f);
    r.segundos = cpuHijos() - t0;
    return r;
}

// Rounds of one pass of ours and one of awk, one after the other, so that
// a busy spell of the machine falls on both; each side's best pass counts
// (the least disturbed), and every pass must count the same records.
struct Carrera {
    Resultado nuestro, awk;
    std::vector<double> tNuestro, tAwk;
};

template <class Nuestro, class Awk>
Carrera carrera(Nuestro&& nuestro, Awk&& awk) {
    Carrera c;
    for (int i = 0; i < kPasadas; ++i) {
        const Resultado n = nuestro(), a = awk();
        if (i == 0) {
            c.nuestro = n;
            c.awk = a;
        }
        if (n.correctos != c.nuestro.correctos) c.nuestro.correctos = -1;
        if (a.correctos != c.awk.correctos) c.awk.correctos = -1;
        c.nuestro.segundos = std::min(c.nuestro.segundos, n.segundos);
        c.awk.segundos = std::min(c.awk.segundos, a.segundos);
        c.tNuestro.push_back(n.segundos);
        c.tAwk.push_back(a.segundos);
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    const long registros = argc > 1 ? std::atol(argv[1]) : 1000000;
    if (registros < 10) {
        std::fprintf(stderr, "at least 10 records\n");
        return 2;
    }
    setenv("M817_UI", "console", 0);
    // Both sides on the core this starts on (awk inherits it), so that
    // cores of different speed or load do not enter the ratio.
    if (const int cpu = sched_getcpu(); cpu >= 0) {
        cpu_set_t uno;
        CPU_ZERO(&uno);
        CPU_SET(cpu, &uno);
        sched_setaffinity(0, sizeof uno, &uno);
    }
    const fs::path muestras = RECFMT_SAMPLES_DIR;
    // A new folder of our own: a name others could guess might already be a link.
    std::string plantilla = (fs::temp_directory_path() / "recfmt_bench_XXXXXX").string();
    if (!mkdtemp(plantilla.data())) {
        std::fprintf(stderr, "cannot make a folder in %s\n", fs::temp_directory_path().c_str());
        return 2;
    }
    const fs::path dir = plantilla;
    const fs::path pequeno = dir / "pequeno.txt", grande = dir / "grande.txt", programa = dir / "reglas.awk";
    generar(muestras / "recfmt/REGISTROS.TXT", pequeno, registros / 10);
    generar(muestras / "recfmt/REGISTROS.TXT", grande, registros);
    std::ofstream(programa) << kAwk;

    auto p = rt::makeRef<recfmt::clsProcesadorFicheros>();
    if (!p->booFormatos_Cargar(rt::fromUtf8((muestras / "recfmt/FORMATOS.FOR").string()))) {
        std::fprintf(stderr, "the sample formats do not load\n");
        return 2;
    }
    const long antes = maxRssKb();
    const Resultado rp = nuestro(*p, pequeno);
    const long tras_pequeno = maxRssKb();
    const Carrera c = carrera([&] { return nuestro(*p, grande); }, [&] { return awk(programa, grande); });
    const Resultado &rg = c.nuestro, &ra = c.awk;
    const long tras_grande = maxRssKb();
    fs::remove_all(dir);

    const double ratio = ra.segundos / rg.segundos;
    std::printf("records: %ld; best of %d rounds, CPU time on one core\n", registros, kPasadas);
    for (int i = 0; i < kPasadas; ++i)
        std::printf("  round %d: awk %.3f s, ours %.3f s\n", i + 1, c.tAwk[static_cast<size_t>(i)], c.tNuestro[static_cast<size_t>(i)]);
    std::printf("awk:  %.3f s, %.0f records/s, %ld correct\n", ra.segundos, registros / ra.segundos, ra.correctos);
    std::printf("ours: %.3f s, %.0f records/s, %ld correct\n", rg.segundos, registros / rg.segundos, rg.correctos);
    std::printf("ratio (awk time / ours): %.2f (target: at least 5)\n", ratio);
    std::printf("peak memory: %ld kB before, %ld kB after %ld records, %ld kB after %ld records\n", antes,
                tras_pequeno, registros / 10, tras_grande, registros);
    bool ok = true;
    if (rg.correctos != ra.correctos || rg.correctos == 0 || rp.correctos == 0) {
        std::printf("FAIL: the counts of correct records differ\n");
        ok = false;
    }
    if (ratio < 5) {
        std::printf("FAIL: less than 5 times faster than awk\n");
        ok = false;
    }
    // Ten times the records may not take much more memory than a tenth did.
    if (tras_grande - antes > 2 * (tras_pequeno - antes) + 4096) {
        std::printf("FAIL: the peak memory grows with the file\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
