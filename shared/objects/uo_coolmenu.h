#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace rt {
class MenuItem;
class Window;
} // namespace rt

struct s_menudata
{
    QList<QString> as_toolbaritemname;
    QList<QString> as_menutext;
    QList<QString> as_image;
    QList<qint16> ai_imageid;
};

struct s_indexinfo
{
    QList<quint16> aui_wid;
    QList<quint16> aui_index;
};

// Gives a window's drop-downs the pictures of their items' toolbar buttons through the menu-image library.
// Registration numbers run from 1; the arrays of istr_menudata hold number i at index i - 1.
class uo_coolmenu : public QObject
{
    Q_OBJECT
public:
    static constexpr qint16 success = 1;
    static constexpr qint16 failure = -1;
    static constexpr qint16 no_action = 0;

    explicit uo_coolmenu(QObject *parent = nullptr);
    ~uo_coolmenu() override;

    qint16 of_setrequestor(rt::Window *&aw_requestor);
    qint16 of_setmenu(const QString &as_menu);
    qint16 of_toolbarvisibleonly(bool ab_switch);
    qint16 of_setbuttonon(bool ab_switch);
    qint16 of_getmenunames(rt::MenuItem *amnu_menu);
    bool of_isloaded(const QString &as_menutext, const QString &as_image) const;

    qint16 ii_index = 0;
    s_menudata istr_menudata;
    QPointer<rt::Window> iw_requestor;
    quint32 iul_apphandle = 0;
    qint16 ii_maximagecount = 100;
    bool ib_showtoolbarvisibleonly = false;

protected:
    long destructor();
};
