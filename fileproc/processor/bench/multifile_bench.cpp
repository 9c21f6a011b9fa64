// Benchmark (not a test): many small files appended one by one to a
// multi-file container, raced against a few lines of Python appending the
// same entries in the container's layout.  Prints both times and the ratio;
// fails when we take more than 20 times as long, which an append that reads
// the whole index again each time does long before a few thousand files.
//
//     multifile_bench [files]      (3000 by default)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "recfmt/clsFicheroMultiple.h"
#include "rt/text.h"

namespace {

namespace fs = std::filesystem;

double ahora() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int ficheros = argc > 1 ? std::atoi(argv[1]) : 3000;
    char plantilla[] = "/tmp/multifile_bench_XXXXXX";
    if (!::mkdtemp(plantilla)) return 2;
    const fs::path carpeta = plantilla;
    const fs::path datos = carpeta / "datos.txt";
    std::ofstream(datos, std::ios::binary) << std::string(300, 'x');

    const std::string python =
        "python3 -c \"import sys,os\n"
        "src,dst,n=sys.argv[1],sys.argv[2],int(sys.argv[3])\n"
        "open(dst,'wb').close()\n"
        "for i in range(n):\n"
        "  d=open(src,'rb').read()\n"
        "  h=('{%d},{%s},{copia}' % (len(d), os.path.basename(src))).encode('cp1252')\n"
        "  with open(dst,'ab') as f: f.write(b'%09d ' % (len(h)+2) + h + b'\\\\r\\\\n' + d)\n"
        "\" " +
        datos.string() + " " + (carpeta / "peer.mf").string() + " " + std::to_string(ficheros);
    double t = ahora();
    if (std::system(python.c_str()) != 0) {
        std::fprintf(stderr, "python3 failed\n");
        fs::remove_all(carpeta);
        return 2;
    }
    const double suyo = ahora() - t;

    recfmt::clsFicheroMultiple multi;
    const std::u16string contenedor = rt::fromUtf8((carpeta / "ours.mf").string());
    const std::u16string fichero = rt::fromUtf8(datos.string());
    t = ahora();
    bool ok = multi.booCrear(contenedor);
    for (int i = 0; ok && i < ficheros; ++i) ok = multi.booAgregarFichero(fichero, u"copia");
    const double nuestro = ahora() - t;
    auto leer = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const bool iguales = ok && multi.lngItemNumero() == ficheros &&
                         leer(carpeta / "ours.mf") == leer(carpeta / "peer.mf");
    fs::remove_all(carpeta);
    if (!iguales) {
        std::fprintf(stderr, "the containers differ\n");
        return 2;
    }
    const double ratio = nuestro / suyo;
    std::printf("%d files appended\n", ficheros);
    std::printf("python: %.3f s\nours:   %.3f s\n", suyo, nuestro);
    std::printf("ratio (ours / python): %.2f (target: at most 20)\n", ratio);
    return ratio <= 20 ? 0 : 1;
}
