#pragma once
// The professionals of a specialty (p_lista_prof_esp), active or not, with
// their registry data but the password, their count and the copy.
#include "core/kit/screen.h"
#include "ui_lista_prof_esp.h"

namespace zub {

class ListChooser;

class TListaProfEsp : public Screen {
    Q_OBJECT
public:
    explicit TListaProfEsp(QWidget *parent = nullptr);
    // Listaprofissionaisporempresa1Click: the specialties read again.
    void activate() override;
    void bt_lista_prof_espClick();
    void Button30Click();

protected:
    void bindControls() override;

private:
    Ui::TListaProfEsp ui;
    ListChooser *m_esp = nullptr;
};

} // namespace zub
