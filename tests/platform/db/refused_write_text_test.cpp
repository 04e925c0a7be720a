// What a refused write says: in a folder refused for its locks the cause is the
// folder's locks and the advice is the share's lock options, not the file's
// write permissions; a file that refuses writes otherwise says it is read only,
// names whose the file and its folder are and points at them.
#include <QFileInfo>

#include "dbfixture.h"
#include "platform/db/folderlock.h"

namespace {

class RefusedWriteText : public DbTest {
protected:
    void TearDown() override {
        db::allowWritesIn(dir());
        DbTest::TearDown();
    }
    QString dir() const { return QFileInfo(path("x")).absolutePath(); }
    static QString textOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const AppError& e) {
            return e.text;
        }
        return {};
    }
};

}  // namespace

TEST_F(RefusedWriteText, TheMessageNamesTheCauseOfTheRefusal) {
    makeDb("a.mdb", "CREATE TABLE t (a TEXT);");
    db::Connection::closeAll();
    struct Case {
        const char* name;
        std::function<void(db::Connection&)> refuse;   // after the open
        QString cause, advice, notSaid;
    };
    const Case cases[] = {
        {"a folder whose locks do nothing", [&](db::Connection&) { db::refuseWritesIn(dir()); },
         "Program klasöründe dosya kilitleri çalışmadığı için bu oturumda kayıt yapılamaz",
         "Paylaşımı dosya kilitleriyle", "yazma iznini"},
        {"a file opened read only", [](db::Connection& c) { c.execute("PRAGMA query_only = ON"); },
         "Veritabanı dosyası salt okunur", "yazabildiğini", "kilit"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.refuse(db::Connection::open(path("a.mdb")));
        db::Connection& c = db::Connection::open(path("a.mdb"));
        const QString text = textOf([&] {
            db::Transaction t(c);
            c.execute("INSERT INTO t VALUES ('y')");
            t.commit();
        });
        EXPECT_TRUE(text.startsWith(k.cause)) << text.toStdString();
        EXPECT_TRUE(text.contains(k.advice)) << text.toStdString();
        EXPECT_TRUE(text.contains(path("a.mdb"))) << text.toStdString();
        EXPECT_FALSE(text.contains(k.notSaid)) << text.toStdString();
        if (k.cause.contains("salt okunur")) {
            // Whose the file and its folder are, as 75 and 3218 say it.
            EXPECT_EQ(text.count("sahibi: "), 2) << text.toStdString();
            EXPECT_EQ(text.count("grubu: "), 2) << text.toStdString();
            EXPECT_TRUE(text.contains("Klasörü: " + dir())) << text.toStdString();
        }
        db::allowWritesIn(dir());
        db::Connection::closeAll();
    }
}
