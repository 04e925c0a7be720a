#pragma once
// The main window: the frame of every child window, with the menus that open
// the modules under the rights check, the tools of the maker, the database
// repair and About, and the status bar the login fills. Closing it, in any way,
// ends the session.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "platform/forms/mainframe.h"

class MDIForm1 : public ui::MainFrame {
public:
    MDIForm1();

    // The load: shown maximised and disabled, the login window takes over.
    void start();

    // Menus and their items, left to right and top to bottom.
    QMenu* SRKTISLM;    // "Şirket İşlemleri"
    QAction* SRKTDZNLE;
    QAction* FIRMABILG;
    QMenu* TANM;        // "Tanımlar"
    QAction* MUSTERI;
    QAction* SOFOR;
    QAction* ARAC;
    QAction* MAL;
    QAction* MASRAF;
    QAction* BrmTnm;
    QAction* GUZERGAH;
    QAction* USERS;
    QMenu* SEFER;       // "Sevkiyatlar"
    QAction* YENISEFER;
    QAction* SEFERS;
    QAction* SVKYTRAP;  // "Cari", on the bar itself
    QMenu* GDR;         // "Giderler"
    QAction* YKT;
    QAction* ARGDR;
    QAction* GGDR;
    QMenu* RPR;         // "Raporlar"
    QAction* GGT;
    QAction* ICML;
    QMenu* arc;         // "Araçlar"
    QAction* frmekle;
    QAction* Ydk;
    QAction* bkm;
    QAction* evrbs;
    QAction* UZE;
    QAction* CIK;       // "Çıkış", on the bar itself
    QMenu* HLP;         // "Yardım"
    QAction* abt;

    // Beside the six panels: says when the bank gave no rate at the last refresh.
    QLabel* KurNotu;

private:
    void buildMenus();
    static void shutdown();
};

namespace shell {

// The two tools of the maker, started detached; a missing tool is said once.
void startBackupTool();
void startRemoteAccessTool();

}  // namespace shell
