// runReferenceCycle: the processing cycle transcribed term by term from its
// equations, with plain loops over the layers and no tables. It gives the same
// activations as Model::runCycle, bit for bit, given the same random draws
// (it draws from the Model's own stream, as runCycle does);
// the tests and the cycle benchmark hold the optimised cycle against it.
#ifndef VELM_NETWORK_REFERENCE_CYCLE_H_
#define VELM_NETWORK_REFERENCE_CYCLE_H_

namespace velm {

class Model;

// One processing cycle of `model`, every step of it computed here: the GPC
// onset test and route step, the net inputs of the letters, both lexicons,
// the phonemes (the GPC route's contribution included) and the semantic
// units, the activation updates of every layer, the output pronunciation
// and the target comparison. The GPC route's own work on the letters it is
// offered (GPCRoute::translate, applyOutputRules, addNoise) is left to the
// route.
void runReferenceCycle(Model& model);

}  // namespace velm

#endif  // VELM_NETWORK_REFERENCE_CYCLE_H_
