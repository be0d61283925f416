// DataServerFixture.h - a data server over the demo catalogue that counts the queries it runs.
//
// The fixture builds the demo catalogue, opens it as the standard connection of its own database
// server and registers that server as the application's (the unit servers read through it). The
// data server's one query seam counts every query, so a test can tell a cached answer from a
// loaded one.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "catalogue/tests/support/FixtureCatalogue.h"
#include "foundation/data/CDBServer.h"

class CCountingDataServer : public CDataServer {
public:
  using CDataServer::CDataServer;
  int32_t SelectRows(CDBConnection* db, const CLunexString& sql, CDBRecSet& handle) override {
    ++m_queries;
    m_lastQuery = sql;
    return CDataServer::SelectRows(db, sql, handle);
  }
  int m_queries = 0;
  CLunexString m_lastQuery;
};

class DataServerFixture : public testing::Test {
protected:
  void SetUp() override {
    OpenFixtureCatalogue(m_fixture, m_server);
    SetApplicationDBServer(&m_server);
    m_dataServer = std::make_unique<CCountingDataServer>(&m_server);
  }
  void TearDown() override {
    m_dataServer.reset();
    SetCurrentDataServer(nullptr);
    SetApplicationDBServer(nullptr);
  }
  CDBConnection* Db() { return m_server.GetStandardDB(); }

  CFixtureCatalogue m_fixture;
  CDBServer m_server;
  std::unique_ptr<CCountingDataServer> m_dataServer;
};
