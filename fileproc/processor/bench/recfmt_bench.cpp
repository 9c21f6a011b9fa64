// Benchmark (not a test): every record of a generated data file identified
// and verified against the sample format set, raced against awk checking
// the same fields' widths and digit rules on the same file.  Prints records
// per second of both, the ratio, and the peak memory after a file a tenth
// as long and after the whole one; fails when we are not at least 5 times
// faster than awk or when the memory grows with the file.
//
//     recfmt_bench [records]      (1000000 by default)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
using Reloj = std::chrono::steady_clock;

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

Resultado nuestro(recfmt::clsProcesadorFicheros& p, const fs::path& fichero) {
    const auto t0 = Reloj::now();
    Resultado r;
    std::ifstream in(fichero, std::ios::binary);
    auto errores = rt::makeRef<rt::Collection>();
    Str codigo;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty()) continue;
        if (p.booFTO_Validar_Extendida(rt::fromAnsi(l), errores, codigo)) ++r.correctos;
        if (errores->Count() > 0) errores = rt::makeRef<rt::Collection>();
    }
    r.segundos = std::chrono::duration<double>(Reloj::now() - t0).count();
    return r;
}

Resultado awk(const fs::path& programa, const fs::path& fichero) {
    const auto t0 = Reloj::now();
    Resultado r;
    const std::string orden = "awk -f '" + programa.string() + "' '" + fichero.string() + "'";
    FILE* f = ::popen(orden.c_str(), "r");
    if (!f) return r;
    char buf[64] = {};
    if (std::fgets(buf, sizeof buf, f)) r.correctos = std::atol(buf);
    ::pclose(f);
    r.segundos = std::chrono::duration<double>(Reloj::now() - t0).count();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const long registros = argc > 1 ? std::atol(argv[1]) : 1000000;
    if (registros < 10) {
        std::fprintf(stderr, "at least 10 records\n");
        return 2;
    }
    setenv("M817_UI", "console", 0);
    const fs::path muestras = RECFMT_SAMPLES_DIR;
    const fs::path dir = fs::temp_directory_path() / ("recfmt_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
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
    const Resultado rg = nuestro(*p, grande);
    const long tras_grande = maxRssKb();
    const Resultado ra = awk(programa, grande);
    fs::remove_all(dir);

    const double ratio = ra.segundos / rg.segundos;
    std::printf("records: %ld\n", registros);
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
