// ConnectSecretsTest.cpp - secrets of connect strings become "***", everything else stays.
#include "foundation/data/ConnectSecrets.h"

#include <gtest/gtest.h>

namespace {

TEST(ConnectSecretsTest, SecretValuesAreHidden) {
  struct CMaskCase {
    const char* connect;
    const char* masked;
  };
  const CMaskCase cases[] = {
      {"DSN=sales;UID=ann;PWD=s3cret", "DSN=sales;UID=ann;PWD=***"},
      {"Driver={SQLite3};Database=/x/y.db;Password=p;Key=k;",
       "Driver={SQLite3};Database=/x/y.db;Password=***;Key=***;"},
      // Braces keep a ";" inside the value; the whole value goes.
      {"DSN=a;PWD={a;b=c};UID=u", "DSN=a;PWD=***;UID=u"},
      {" pwd =x; AccessToken=t;EncryptionKey=e", " pwd =***; AccessToken=***;EncryptionKey=***"},
      {"SQLITE;$PROGDIR$/db/a.db|/tmp/b.db", "SQLITE;$PROGDIR$/db/a.db|/tmp/b.db"},
      {"TEXTDB;/data/units.dtx", "TEXTDB;/data/units.dtx"},
      {"", ""},
      {"PWD=", "PWD=***"},
  };
  for (const CMaskCase& row : cases) {
    SCOPED_TRACE(row.connect);
    EXPECT_EQ(MaskConnectSecrets(row.connect), row.masked);
  }
}

}  // namespace
