// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The second page's legend, as the layout stores it: eleven lines, three of them empty, four
// ending in a blank.
#include <QString>

inline const QString StoredLegend = QStringLiteral("Légende:\n"
                                                   "\n"
                                                   "-En vert: une onde va vers \n"
                                                   "la gauche\n"
                                                   "\n"
                                                   "-En rouge: une onde va \n"
                                                   "vers la droite\n"
                                                   "\n"
                                                   "-En bleu: la somme \n"
                                                   "(superposition) des deux \n"
                                                   "ondes");
