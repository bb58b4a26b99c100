// SPDX-License-Identifier: GPL-3.0-or-later
#include "glpk_check.h"

#include <glpk.h>

namespace tessaret::testing {

// Builds a GLPK problem that maximises the objective over the dense rows of p, solves it with the
// primal simplex, and falls back to the exact rational simplex when that does not end optimal.
// Values and row duals are copied only for an optimal status. Any other outcome returns a default
// LinearSolution, with optimal false and empty x and rowDual.
LinearSolution SolveWithGlpk(const LinearProblem& p) {
    glp_term_out(GLP_OFF);
    glp_prob* lp = glp_create_prob();
    glp_set_obj_dir(lp, GLP_MAX);
    const int m = static_cast<int>(p.rows.size());
    if (m > 0) {
        glp_add_rows(lp, m);
    }
    glp_add_cols(lp, p.n);
    // GLPK reads its triplet arrays from index 1, so each vector starts with a placeholder at
    // index 0, and the count handed to glp_load_matrix is size minus one.
    std::vector<int> ia{0}, ja{0};
    std::vector<double> ar{0.0};
    for (int i = 1; i <= m; ++i) {
        const double b = p.rhs[i - 1];
        // Equality rows are fixed at b; AtMost rows get only the upper bound b, and GLPK ignores
        // the lower value for GLP_UP.
        glp_set_row_bnds(lp, i, p.sense[i - 1] == RowSense::Equal ? GLP_FX : GLP_UP, b, b);
        for (int j = 1; j <= p.n; ++j) {
            const double a = p.rows[i - 1][j - 1];
            // Only non-zero coefficients become triplets.
            if (a != 0.0) {
                ia.push_back(i);
                ja.push_back(j);
                ar.push_back(a);
            }
        }
    }
    for (int j = 1; j <= p.n; ++j) {
        // An empty free vector means every variable keeps the lower bound 0.
        const bool isFree = !p.free.empty() && p.free[j - 1];
        glp_set_col_bnds(lp, j, isFree ? GLP_FR : GLP_LO, 0.0, 0.0);
        glp_set_obj_coef(lp, j, p.objective[j - 1]);
    }
    glp_load_matrix(lp, static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), ar.data());
    glp_scale_prob(lp, GLP_SF_AUTO);
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    // With presolve off the simplex works on the problem as loaded, so glp_exact continues from
    // that basis.
    parm.presolve = GLP_OFF;
    // The floating-point answer can misjudge feasibility at the 1E-7 level; rational
    // arithmetic from the basis found settles what it could not prove optimal.
    if (glp_simplex(lp, &parm) != 0 || glp_get_status(lp) != GLP_OPT) {
        glp_exact(lp, &parm);
    }
    LinearSolution s;
    // The status is read again here because glp_exact may have changed it.
    if (glp_get_status(lp) == GLP_OPT) {
        s.optimal = true;
        s.value = glp_get_obj_val(lp);
        for (int j = 1; j <= p.n; ++j) {
            s.x.push_back(glp_get_col_prim(lp, j));
        }
        for (int i = 1; i <= m; ++i) {
            s.rowDual.push_back(glp_get_row_dual(lp, i));
        }
    }
    glp_delete_prob(lp);
    return s;
}

} // namespace tessaret::testing
