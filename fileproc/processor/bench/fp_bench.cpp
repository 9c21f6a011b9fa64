// Benchmark (not a test): a custom-format file of many record types and
// fields loaded by clsFPFichero, key by key as it reads them, raced against
// Python's configparser reading every key of the same file once.  Prints
// both times and the ratio; fails when we take more than 20 times as long,
// which a reader that parses the whole file again for every key does long
// before the file holds a thousand fields.
//
// Then the loaded file saved back over itself by clsFPFichero.booGuardar,
// key by key as it writes them, against configparser writing the same
// sections and keys to a new file beside its own, flushed and renamed over
// it; medians of a few rounds taken in turn.  Fails above 3 times
// configparser's time, which a save that replaces the file once per key
// exceeds from a few fields on.  The generated file is already in the form
// a save writes, so the save must leave its bytes as they were.
//
//     fp_bench [record types] [fields each]      (20 and 50 by default)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "clsFPFichero.h"
#include "rt/text.h"

namespace {

namespace fs = std::filesystem;

double ahora() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void generar(const fs::path& destino, int formatos, int campos) {
    std::ofstream out(destino, std::ios::binary);
    out << "[General]\r\nDES_CAS=Prueba\r\nDES_EUS=@\r\nNUM_FORMATOS=" << formatos << "\r\n";
    char s[32];
    for (int i = 1; i <= formatos; ++i) {
        std::snprintf(s, sizeof s, "Formato%02d", i);
        out << "[" << s << "]\r\nNOMBRE=F" << i << "\r\nDES_CAS=Tipo " << i << "\r\nDES_EUS=@\r\nNUM_CAMPOS=" << campos
            << "\r\n";
        for (int j = 1; j <= campos; ++j) {
            char c[48];
            std::snprintf(c, sizeof c, "%s_Campo%02d", s, j);
            out << "[" << c << "]\r\nNOMBRE=C" << j << "\r\nOBLIGATORIO=N\r\nCLAVE=" << (j == 1 ? "S" : "N")
                << "\r\nDES_CAS=Campo " << j << "\r\nDES_EUS=@\r\nTIPO=TXT\r\nP_INICIAL=" << (j * 5 - 4)
                << "\r\nLONGITUD=5\r\nLMAX=-1\r\nVDEF=" << (j == 1 ? "F" + std::to_string(i) : "")
                << "\r\nIMPORTABLE=S\r\nMODIFICABLE=S\r\nTAG=\r\nCONTADOR=" << j << "\r\n";
        }
    }
}

std::string leer(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int formatos = argc > 1 ? std::atoi(argv[1]) : 20;
    const int campos = argc > 2 ? std::atoi(argv[2]) : 50;
    char plantilla[] = "/tmp/fp_bench_XXXXXX";
    if (!::mkdtemp(plantilla)) return 2;
    const fs::path carpeta = plantilla;
    const fs::path fichero = carpeta / "formatos.ini";
    generar(fichero, formatos, campos);

    const std::string python = "python3 -c \"import configparser,sys\n"
                               "c=configparser.RawConfigParser(strict=False)\n"
                               "c.read(sys.argv[1],encoding='cp1252')\n"
                               "n=sum(len(c[s]) for s in c.sections())\nprint(n)\" " +
                               fichero.string() + " > /dev/null";
    double t = ahora();
    if (std::system(python.c_str()) != 0) {
        std::fprintf(stderr, "python3 failed\n");
        fs::remove_all(carpeta);
        return 2;
    }
    const double suyo = ahora() - t;

    auto f = rt::makeRef<recfmt::clsFPFichero>();
    t = ahora();
    const bool ok = f->booCargar(rt::fromUtf8(fichero.string()));
    const double nuestro = ahora() - t;
    if (!ok || f->colFormatos()->Count() != formatos) {
        std::fprintf(stderr, "the file did not load\n");
        fs::remove_all(carpeta);
        return 2;
    }
    const double ratio = nuestro / suyo;
    std::printf("%d record types of %d fields\n", formatos, campos);
    std::printf("load: configparser: %.3f s, ours: %.3f s\n", suyo, nuestro);
    std::printf("load ratio (ours / configparser): %.2f (target: at most 20)\n", ratio);

    // configparser times its own write, without the interpreter's start.
    const fs::path suyoFichero = carpeta / "configparser.ini";
    const std::string escritor = "python3 -c \"import configparser,os,sys,time\n"
                                 "c=configparser.RawConfigParser(strict=False,interpolation=None)\n"
                                 "c.optionxform=str\n"
                                 "c.read(sys.argv[1],encoding='cp1252')\n"
                                 "t=time.perf_counter()\n"
                                 "tmp=sys.argv[2]+'.tmp'\n"
                                 "f=open(tmp,'w',encoding='cp1252',newline='\\r\\n')\n"
                                 "c.write(f,space_around_delimiters=False)\n"
                                 "f.flush()\nos.fsync(f.fileno())\nf.close()\n"
                                 "os.replace(tmp,sys.argv[2])\n"
                                 "print(time.perf_counter()-t)\" " +
                                 fichero.string() + " " + suyoFichero.string();
    const std::string antes = leer(fichero);
    std::vector<double> suyos, nuestros;
    bool guardado = true;
    for (int ronda = 0; ronda < 5 && guardado; ++ronda) {
        FILE* p = ::popen(escritor.c_str(), "r");
        double s = -1;
        if (!p || std::fscanf(p, "%lf", &s) != 1) s = -1;
        if (p && ::pclose(p) != 0) s = -1;
        if (s < 0) {
            std::fprintf(stderr, "python3 failed\n");
            fs::remove_all(carpeta);
            return 2;
        }
        suyos.push_back(s);
        t = ahora();
        guardado = f->booGuardar(rt::fromUtf8(fichero.string()));
        nuestros.push_back(ahora() - t);
    }
    const bool iguales = guardado && leer(fichero) == antes;
    fs::remove_all(carpeta);
    if (!guardado || !iguales) {
        std::fprintf(stderr, guardado ? "the save changed the file's bytes\n" : "the save failed\n");
        return 2;
    }
    const double suyoG = mediana(suyos), nuestroG = mediana(nuestros);
    const double ratioG = nuestroG / suyoG;
    std::printf("save: configparser: %.4f s, ours: %.4f s\n", suyoG, nuestroG);
    std::printf("save ratio (ours / configparser): %.2f (target: at most 3)\n", ratioG);
    return ratio <= 20 && ratioG <= 3 ? 0 : 1;
}
