// The base and math library services the library builds on.
#pragma once

#include "sibling/Vormi_filesys.h"
#include "sibling/Vormi_math1.h"
#include "sibling/Vormi_math2.h"
#include "sibling/Vormi_matrix.h"
#include "sibling/Vormi_openarrays.h"
#include "sibling/Vormi_streams.h"
#include "sibling/Vormi_stringl.h"
#include "sibling/Vormi_types.h"
#include "sibling/Vormi_univconst.h"
