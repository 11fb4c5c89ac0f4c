// The paging of the online video page without widgets: the 1-based start index, the results per
// page and the last search's total (-1 after a failed search), which search a button asks for and
// the status line.
#pragma once

#include <string>

class COnlineSearchPaging {
public:
    int StartIndex() const { return m_nStartIndex; }
    int ResultsPerPage() const { return m_nPerPage; }
    int Total() const { return m_nTotal; }
    void SetTotal(int total) { m_nTotal = total; }

    // Each gives true when a search at StartIndex is to be made now.
    bool Restart(); // the search button and Enter: back to result 1
    bool Previous(); // nothing at result 1
    bool Next();     // nothing at the total, or after a failed or empty search

    // "Mostrando los resultados números 21 a 25 de 25 ..." or "Sin resultados".
    std::string StatusText() const;

private:
    int m_nStartIndex = 1;
    int m_nPerPage = 10;
    int m_nTotal = 0;
};
