// Paging of the online video page.
#include "devices/OnlineSearchPaging.h"

#include <algorithm>

bool COnlineSearchPaging::Restart() {
    m_nStartIndex = 1;
    return true;
}

bool COnlineSearchPaging::Previous() {
    if (m_nStartIndex <= 1)
        return false;
    m_nStartIndex = std::max(m_nStartIndex - m_nPerPage, 1);
    return true;
}

bool COnlineSearchPaging::Next() {
    if (m_nTotal <= 0 || m_nStartIndex == m_nTotal)
        return false;
    m_nStartIndex = std::min(m_nStartIndex + m_nPerPage, m_nTotal);
    return true;
}

std::string COnlineSearchPaging::StatusText() const {
    if (m_nTotal <= 0)
        return "Sin resultados";
    const int last = std::min(m_nStartIndex + m_nPerPage - 1, m_nTotal);
    return "Mostrando los resultados números " + std::to_string(m_nStartIndex) + " a " + std::to_string(last) +
           " de " + std::to_string(m_nTotal) + " resultados totales de la consulta";
}
