// vormitessan: a chemistry class library.
// The umbrella header: include it to use every unit of the library.
#pragma once

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "cform/Vormi_formula_ranking.h"
#include "cform/Vormi_formula_rules.h"
#include "cform/Vormi_ion.h"
#include "cform/Vormi_isotopes.h"
#include "chemgrph/Vormi_ChemGrph.h"
#include "cstruct/SDRecords.h"
#include "cstruct/Vormi_cstruct.h"
#include "cstruct/substructure_screen.h"
#include "cstruct/table_formula.h"
#include "platform/Vormi_platform.h"
#include "sibling/Vormi_sibling.h"
