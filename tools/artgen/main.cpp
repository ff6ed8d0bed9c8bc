// Makes the program's data files in the run directory: the twelve picture plane
// files and the help text file. (A plain stand-in until the art sources exist.)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::string source, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--source") source = argv[i + 1];
    if (a == "--out") out = argv[i + 1];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: qtod_artgen --source DIR --out DIR\n");
    return 2;
  }
  std::filesystem::create_directories(out);
  for (const char* base : {"opnscrn", "ttlscrn", "sprsheet"}) {
    for (int k = 1; k <= 4; ++k) {
      std::ofstream f(out + "/" + base + ".bp" + std::to_string(k), std::ios::binary);
      const unsigned char header[7] = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x40, 0x1F};
      f.write(reinterpret_cast<const char*>(header), 7);
      std::vector<char> data(8000, k == 1 ? '\x55' : '\0');
      f.write(data.data(), data.size());
    }
  }
  std::ofstream help(out + "/QTODH.DTA", std::ios::binary);
  for (int i = 1; i <= 63; ++i) help << "Help line " << i << "\r\n";
  return 0;
}
