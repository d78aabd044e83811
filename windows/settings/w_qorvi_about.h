#pragma once

#include "runtime/ui/window.h"

namespace rt {
class Picture;
class StaticText;
} // namespace rt

// The about window: the form's title, the version line, a picture and the maker's line.
class w_qorvi_about : public rt::Window
{
    Q_OBJECT
public:
    explicit w_qorvi_about(QWidget *parent = nullptr);

    void create() override;
    long open() override;

    // Where the open event puts the window on a screen of that size: all in layout units.
    static QPoint placement(qint16 screenWidth, qint16 screenHeight, int width, int height);

    rt::StaticText *st_3 = nullptr;
    rt::StaticText *st_2 = nullptr;
    rt::StaticText *st_1 = nullptr;
    rt::Picture *p_about = nullptr;
};
