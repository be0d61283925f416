// HostServedCatalog.h - a fixture catalogue started in this process with its HTTP server on a
// free loopback port.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "host/app/CQuindleUIApp.h"
#include "host/catalog/CQNCatalogSystem.h"
#include "host/server/QNFileServing.h"
#include "host/server/QNServerSettings.h"
#include "host/server/QNSocketServer.h"
#include "host/tests/HostTestClient.h"
#include "host/tests/HostTestSupport.h"
#include "platform/tests/support/ScopedEnvironment.h"

class CServedCatalogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ServerSettings() = CQNServerSettings();
    ResetFileServingState();
  }
  void TearDown() override {
    if (m_app) {
      // The exit code does not matter to the test.
      (void)m_app->ExitInstance();
      m_app.reset();
    }
    ServerSettings() = CQNServerSettings();
    ResetFileServingState();
  }

  // Starts the application in batch mode on the catalogue of the program folder; init.ob gets the
  // port, two request threads and the settings lines (script statements) given.
  void StartCatalog(const std::string& settings) {
    m_folder.Write("init.ob",
                   "#mode(ecma)\nsetstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
                   "setint(\"THREADS\", \"CATALOG.SOCKETSERVER\", 2);\n"
                   "setint(\"PORT\", \"CATALOG\", " +
                       std::to_string(FreeLoopbackPort()) + ");\n" + settings);
    m_app = std::make_unique<CQuindleUIApp>(CLunexString(m_folder.PathOf("mekasto")));
    ASSERT_TRUE(m_app->InitInstance()) << m_scope.LogText();
    ASSERT_NE(Catalog().GetWebServer(), nullptr);
    m_port = Catalog().GetWebServer()->GetPort();
  }

  CQNCatalogSystem& Catalog() { return *m_app->GetCatalogSystem(); }

  // One request; the whole answer.
  std::string Exchange(const std::string& request) { return ExchangeWithServer(m_port, request); }

  // A store text read under the server lock, so that no request changes the store meanwhile.
  CLunexString StoreText(const char* path) {
    std::lock_guard<std::mutex> guard(Catalog().GetWebServer()->GetServerLock());
    CLunexString text;
    if (!CQNSStore::GetString(path, text)) text.Empty();
    return text;
  }

  CHostTestScope m_scope;
  CHostProgramFolder m_folder;
  CScopedEnvironment m_runtimeDir{"XDG_RUNTIME_DIR", m_folder.Path().c_str()};
  CScopedEnvironment m_configHome{"XDG_CONFIG_HOME", m_folder.Path().c_str()};
  std::unique_ptr<CQuindleUIApp> m_app;
  int m_port = 0;
};
