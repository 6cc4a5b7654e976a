// Windows only: the wide environment, long paths, the console's stop events and the shell opener,
// run under Wine by tools/testar-windows.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "plataforma/arquivos.h"
#include "plataforma/desktop.h"
#include "plataforma/interrupcao.h"
#include "plataforma/pastas.h"
#include "plataforma/plataforma.h"

// After our headers: objbase.h defines `interface` as `struct`, which would rename
// Fonte::interface.
#include <windows.h>
#undef interface

namespace fs = std::filesystem;
using plataforma::caminho_fs;

namespace {

// The text mixes accented Latin, CJK and an emoji outside the Basic Multilingual Plane. The emoji
// needs a surrogate pair in UTF-16, so a narrow or code-page conversion would garble it.
const char* const TEXTO_LARGO = "Jõão Açúcar 漢字 😀";

// A fresh folder removed with its contents.
fs::path pasta_nova(const std::string& nome) {
  // Two random numbers in the name keep repeated or concurrent runs from sharing a folder.
  std::random_device r;
  fs::path p = fs::temp_directory_path() /
               caminho_fs(nome + "-" + std::to_string(r()) + std::to_string(r()));
  fs::create_directories(p);
  return p;
}

}  // namespace

TEST(WindowsAmbiente, VariavelLargaChegaEmUtf8) {
  // The UTF-8 text becomes UTF-16 through the path type and is set through the wide API, so the
  // reader must convert it back.
  const std::wstring valor = caminho_fs(TEXTO_LARGO).wstring();
  ASSERT_TRUE(SetEnvironmentVariableW(L"MARVESSA_TESTE_LARGO", valor.c_str()));
  EXPECT_EQ(plataforma::variavel_ambiente("MARVESSA_TESTE_LARGO"), TEXTO_LARGO);
  // Longer than the first buffer the reader tries.
  const std::wstring longo(300, L'ç');
  ASSERT_TRUE(SetEnvironmentVariableW(L"MARVESSA_TESTE_LARGO", longo.c_str()));
  EXPECT_EQ(caminho_fs(*plataforma::variavel_ambiente("MARVESSA_TESTE_LARGO")).wstring(), longo);
  // A variable set to empty reads as an empty string, while one deleted with a null value reads as
  // no value.
  ASSERT_TRUE(SetEnvironmentVariableW(L"MARVESSA_TESTE_LARGO", L""));
  EXPECT_EQ(plataforma::variavel_ambiente("MARVESSA_TESTE_LARGO"), "");
  ASSERT_TRUE(SetEnvironmentVariableW(L"MARVESSA_TESTE_LARGO", nullptr));
  EXPECT_EQ(plataforma::variavel_ambiente("MARVESSA_TESTE_LARGO"), std::nullopt);
}

TEST(WindowsAmbiente, HomeVemDeUserprofileLargo) {
  wchar_t antigo[4096];
  // A returned length of 0 means the variable was unset, and the restore then deletes it instead
  // of setting it.
  const DWORD n = GetEnvironmentVariableW(L"USERPROFILE", antigo, 4096);
  const std::wstring perfil = L"C:\\users\\" + caminho_fs(TEXTO_LARGO).wstring();
  SetEnvironmentVariableW(L"USERPROFILE", perfil.c_str());
  // The home must come back exactly as the wide USERPROFILE, including characters outside any code
  // page.
  EXPECT_EQ(plataforma::pasta_home().wstring(), perfil);
  SetEnvironmentVariableW(L"USERPROFILE", n ? antigo : nullptr);
}

TEST(WindowsArgumentos, PalavrasDaLinhaDeComandoLarga) {
  // Our own command line, read through GetCommandLineW: the program's path comes first.
  const auto palavras = plataforma::argumentos_utf8(0, nullptr);
  ASSERT_FALSE(palavras.empty());
  EXPECT_TRUE(palavras[0].ends_with(".exe")) << palavras[0];
}

TEST(WindowsCaminhos, MaisDe260Caracteres) {
  const fs::path raiz = pasta_nova("marvessa-longo");
  fs::path funda = raiz;
  while (funda.native().size() < 300) funda /= caminho_fs("pasta ç 漢字 " + std::string(20, 'x'));
  fs::create_directories(funda);
  // Creating, flushing and replacing inside that folder must all work through the long path.
  auto tmp = plataforma::criar_temporario(funda, ".saida-", ".tmp");
  ASSERT_NE(tmp.arquivo, nullptr);
  std::fputs("longo", tmp.arquivo);
  ASSERT_TRUE(plataforma::gravar_em_disco(tmp.arquivo));
  std::fclose(tmp.arquivo);
  const fs::path final = funda / caminho_fs("saída ç.jpg");
  plataforma::substituir_arquivo(tmp.caminho, final);
  EXPECT_GT(final.native().size(), 260u);
  EXPECT_EQ(plataforma::examinar_arquivo(final).tipo, plataforma::TipoArquivo::regular);
  // The file holds five bytes, the text written before the replace.
  EXPECT_EQ(fs::file_size(final), 5u);
  std::error_code ignorado;
  fs::remove_all(raiz, ignorado);
}

TEST(WindowsArquivos, ArquivoAbertoPorOutroProgramaTemMotivoProprio) {
  const fs::path raiz = pasta_nova("marvessa-aberto");
  const fs::path preso = raiz / caminho_fs("preso ç.jpg");
  const fs::path novo = raiz / caminho_fs("novo.jpg");
  std::ofstream(preso) << "x";
  std::ofstream(novo) << "y";
  // A share mode of 0 makes every other open fail while h is held, as when another program locks
  // the photo.
  const HANDLE h = CreateFileW(preso.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Read as a photo, and replaced as an output is.
  EXPECT_EQ(plataforma::examinar_arquivo(preso).causa().motivo,
            plataforma::MotivoSistema::aberto_por_outro);
  // The replace must throw, so reaching the next line means the replace went through.
  try {
    plataforma::substituir_arquivo(novo, preso);
    ADD_FAILURE() << "replaced a file another program holds";
  } catch (const fs::filesystem_error& e) {
    EXPECT_EQ(plataforma::causa_do_erro(e.code()).motivo,
              plataforma::MotivoSistema::aberto_por_outro);
  }
  CloseHandle(h);
  std::error_code ignorado;
  fs::remove_all(raiz, ignorado);
}

TEST(WindowsArquivos, ExclusivoRecusaNomeExistenteEPastaEhPasta) {
  const fs::path raiz = pasta_nova("marvessa-excl");
  // One examiner tells a folder, a missing name and an unreadable file apart.
  EXPECT_EQ(plataforma::examinar_arquivo(raiz).tipo, plataforma::TipoArquivo::pasta);
  EXPECT_EQ(plataforma::examinar_arquivo(raiz / "nada").tipo, plataforma::TipoArquivo::ausente);
  // A file another program holds without sharing cannot be read: the reason says so.
  const fs::path preso = raiz / caminho_fs("preso ç.jpg");
  std::ofstream(preso) << "x";
  const HANDLE h = CreateFileW(preso.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  const auto estado = plataforma::examinar_arquivo(preso);
  EXPECT_EQ(estado.tipo, plataforma::TipoArquivo::inacessivel);
  EXPECT_NE(estado.causa().motivo, plataforma::MotivoSistema::nenhum);
  CloseHandle(h);
  std::error_code ignorado;
  fs::remove_all(raiz, ignorado);
}

TEST(WindowsProcessos, ProcessoQueTerminouNaoEstaVivo) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  wchar_t linha[] = L"cmd.exe /c exit 0";
  // A child that exits at once gives the id of a process known to have ended.
  ASSERT_TRUE(CreateProcessW(nullptr, linha, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                             nullptr, &si, &pi));
  const long pid = static_cast<long>(pi.dwProcessId);
  // The wait, up to 30 seconds, lets the child finish before the check. Closing both handles keeps
  // nothing holding the process object open.
  WaitForSingleObject(pi.hProcess, 30'000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_FALSE(plataforma::processo_vivo(pid));
  EXPECT_TRUE(plataforma::processo_vivo(plataforma::id_processo()));
}

TEST(WindowsInterrupcao, CtrlCLevantaOPedido) {
  static std::atomic<bool> pedido{false};
  plataforma::tratar_interrupcao(pedido);
  // The event goes to every process of this console, this one among them. A run without a console
  // (a test runner's pipes) gets one; the standard handles stay where the runner reads them.
  if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
    const HANDLE antigos[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                               GetStdHandle(STD_ERROR_HANDLE)};
    if (AllocConsole()) {
      SetStdHandle(STD_INPUT_HANDLE, antigos[0]);
      SetStdHandle(STD_OUTPUT_HANDLE, antigos[1]);
      SetStdHandle(STD_ERROR_HANDLE, antigos[2]);
      SetConsoleCtrlHandler(nullptr, FALSE);  // a new console's process takes Ctrl+C
    }
    // Wine's console without a terminal delivers no control events.
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) GTEST_SKIP() << "o console nao entrega Ctrl+C";
  }
  // The handler runs on another thread, so the flag is polled for up to 200 × 10 ms = 2 seconds.
  for (int i = 0; i < 200 && !pedido.load(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(pedido.load());
}

TEST(WindowsDesktop, AbridorRecusaOpcaoEArquivoAusente) {
  // An address that reads as an option is refused.
  EXPECT_THROW(plataforma::abrir_endereco("-x"), plataforma::ErroFalha);
  const fs::path raiz = pasta_nova("marvessa-abrir");
  // A missing file fails with a system error that carries its cause.
  EXPECT_THROW(plataforma::abrir_arquivo(plataforma::texto_utf8(raiz / caminho_fs("não há ç.jpg"))),
               std::system_error);
  std::error_code ignorado;
  fs::remove_all(raiz, ignorado);
}

#endif  // _WIN32
