#pragma once

#include "report/ReportTemplate.h"

// The two-column record list a report holds before any template is loaded.
class BuiltInLayout
{
public:
    static ReportTemplate create();
};
