// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_data.h"

#include "sample_files.h"
#include "server_core_impl.h"
#include "text_utils.h"

#include <array>
#include <map>
#include <mutex>
#include <tuple>

namespace {

// Deterministic generator (splitmix64): the same seed gives the same demo on every machine.
class Rng
{
public:
    // The seed is the whole state, so equal seeds replay the same sequence. Later results depend
    // on how many numbers were taken before: one extra draw in the middle of generate changes the
    // rest of that mailbox.
    explicit Rng(std::uint64_t seed)
        : m_state(seed)
    {
    }

    std::uint64_t next()
    {
        // Only this addition changes the state; the shifts and multiplications below work on the
        // copy z. The arithmetic is unsigned, so overflow wraps modulo 2^64 and is part of the
        // algorithm. The added constant is odd, which makes the state pass through all 2^64 values
        // before it repeats.
        m_state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be greater than zero: a remainder by zero is undefined, and a
    // negative n would turn into a huge unsigned divisor.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // below(100) gives 0 to 99, so chance(6) is true for the six values 0 to 5, chance(0) never
    // holds and chance(100) always does. One draw is used up whatever the answer.
    bool chance(int percent) { return below(100) < percent; }
    template<class T>
    const T &pick(const std::vector<T> &items)
    {
        // The list must not be empty, since below would then be called with 0. The result refers
        // to the element inside the list, so it is valid only as long as the list is; the callers
        // here pass static tables or lists held by a plan.
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

private:
    std::uint64_t m_state;
};

struct Person {
    std::string name;
    std::string email;
};

// Decides the form of a message in generate. Newsletter gives an HTML body built from the subject
// and leaves the template's body unused, while Photo and Pdf keep the plain text and add
// attachments to it.
enum class Extra { None, Photo, Pdf, Newsletter };

// The constructor's defaults let a table row stop after subject and body. Because extra comes
// before only, a row that fixes its sender has to spell out Extra::None even when it adds nothing.
struct Template {
    Template(std::string s, std::string b, Extra e = Extra::None, std::string o = {})
        : subject(std::move(s))
        , body(std::move(b))
        , extra(e)
        , only(std::move(o))
    {
    }

    std::string subject;
    std::string body;
    Extra extra = Extra::None;
    std::string only; ///< e-mail of the one sender this template fits; empty: any sender of the pool
};

// Senders, templates and destination that belong together. Both lists must hold at least one
// entry, because generate picks from each of them once the pool is drawn.
struct Pool {
    std::vector<Person> senders;
    std::vector<Template> templates;
    std::string category;
    // A share relative to the sum of the plan's weights, not a percentage. In the first plan of
    // seedDemoData the weights add up to 96, so weight 30 gets about 30/96 of 240 messages, or 75.
    int weight = 1;
    std::string folder; ///< empty: the inbox
};

const std::array<const char *, 12> kMonths = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                              "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

std::string firstName(const std::string &name)
{
    // Cuts at the first space: "Ana Souza" gives "Ana". A name without a space is returned whole.
    const auto space = name.find(' ');
    return space == std::string::npos ? name : name.substr(0, space);
}

std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    // The next search starts behind the inserted text, so a replacement that contains the
    // placeholder again is not expanded twice. from must not be empty, because an empty string is
    // found at every position.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string money(Rng &rng, int low, int high)
{
    // Works in whole cents to avoid rounding. high must be greater than low and is itself not
    // reached: money(rng, 40, 900) takes 4000 plus 0 to 85999, which runs from "R$ 40,00" to "R$
    // 899,99".
    const int cents = low * 100 + rng.below((high - low) * 100);
    std::string whole = std::to_string(cents / 100);
    // Sets the thousands dots from the right, so earlier insertions do not move the positions
    // still to come. With 1234567 a dot goes in at 4 and then at 1, giving 1.234.567; with three
    // digits or fewer the loop does not run.
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<std::size_t>(at), ".");
    const int rest = cents % 100;
    return "R$ " + whole + "," + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// Replaces the placeholders of one subject or body. The four random numbers are drawn even when
// the text has no placeholder for them, so rewording a template does not shift the random
// sequence.
std::string fill(const std::string &text, Rng &rng, const Person &from, const std::string &owner, std::int64_t date)
{
    // Lies 3 to 14 days after the message, so due dates and appointments are ahead of the mail
    // that mentions them.
    const std::time_t t = static_cast<std::time_t>(date + 86400 * (3 + rng.below(12)));
    std::tm tm{};
    localtime_r(&t, &tm);
    char day[32];
    std::snprintf(day, sizeof day, "%02d/%02d", tm.tm_mday, tm.tm_mon + 1);
    std::string out = text;
    out = replaceAll(out, "{primeiro}", firstName(from.name));
    out = replaceAll(out, "{dono}", firstName(owner));
    // Spans 10000 to 99998, so the number has five digits throughout.
    out = replaceAll(out, "{n}", std::to_string(10000 + rng.below(89999)));
    out = replaceAll(out, "{semana}", std::to_string(2 + rng.below(20)));
    out = replaceAll(out, "{valor}", money(rng, 40, 900));
    out = replaceAll(out, "{data}", day);
    // Adding 11 modulo 12 steps back one month from {data} without going negative: a due date in
    // January (0) gives index 11, dezembro. A bill thus refers to the month before it is due.
    out = replaceAll(out, "{mes}", kMonths[static_cast<std::size_t>((tm.tm_mon + 11) % 12)]);
    return out;
}

// Builds a table-based HTML page whose picture and link hosts come from the domain of the sender's
// address. The pictures are remote references, not attachments. Name, headline and products go
// into the markup as they stand, so the tables must hold text that is valid there.
std::string newsletter(Rng &rng, const Person &from, const std::string &headline)
{
    const std::string domain = domainOf(from.email);
    static const std::vector<std::pair<std::string, std::string>> products = {
        {"Cafeteira elétrica 30 xícaras", "R$ 189,90"},
        {"Jogo de panelas antiaderente", "R$ 349,00"},
        {"Liquidificador 1200 W", "R$ 229,90"},
        {"Kit toalhas de algodão egípcio", "R$ 159,90"},
        {"Fone sem fio com cancelamento de ruído", "R$ 499,00"},
        {"Luminária de mesa em bambu", "R$ 119,90"},
        {"Mochila impermeável 25 L", "R$ 139,90"},
        {"Garrafa térmica 1 L", "R$ 89,90"},
        {"Box 'Grande Sertão: Veredas'", "R$ 79,90"},
        {"Tênis de corrida amortecido", "R$ 399,90"},
    };
    std::string html = "<html><body style=\"margin:0;background:#f4f4f4;font-family:Arial,sans-serif\">"
                       "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr><td align=\"center\">"
                       "<table width=\"600\" cellpadding=\"16\" style=\"background:#ffffff\">"
                       "<tr><td align=\"center\"><img src=\"https://img."
        + domain + "/email/logo.png\" width=\"180\" alt=\"" + from.name
        + "\"></td></tr>"
          "<tr><td><img src=\"https://img."
        + domain + "/email/banner-" + std::to_string(100 + rng.below(900))
        + ".jpg\" width=\"568\" alt=\"Ofertas\"></td></tr>"
          "<tr><td><h1 style=\"color:#222;font-size:24px\">"
        + headline
        + "</h1>"
          "<p style=\"color:#555;font-size:15px\">Preparamos uma seleção especial para você. Aproveite enquanto durarem os estoques!</p></td></tr>";
    const int count = 2 + rng.below(3);
    html += "<tr><td><table width=\"100%\" cellpadding=\"8\"><tr>";
    for (int i = 0; i < count; ++i) {
        // Products are drawn independently, so one can turn up twice in the same mail. The names
        // bind to the entry in the static table without a copy.
        const auto &[name, price] = rng.pick(products);
        html += "<td align=\"center\" valign=\"top\"><img src=\"https://img." + domain + "/produtos/"
            + std::to_string(1000 + rng.below(9000)) + ".jpg\" width=\"120\" alt=\"\"><br><b>" + name
            + "</b><br><span style=\"color:#c62828\">" + price + "</span></td>";
    }
    html += "</tr></table></td></tr>"
            "<tr><td align=\"center\"><a href=\"https://www."
        + domain
        + "/ofertas\" style=\"background:#1565c0;color:#fff;"
          "padding:12px 24px;text-decoration:none;border-radius:4px\">Ver todas as ofertas</a></td></tr>"
          "<tr><td style=\"color:#999;font-size:11px\">Você recebeu este e-mail porque se cadastrou em "
        + from.name + ". Para não receber mais, <a href=\"https://www." + domain
        + "/descadastrar\">clique aqui</a>.</td></tr>"
          "</table></td></tr></table></body></html>";
    return html;
}

// People and companies that write to the demo account.
const Person kMariana{"Mariana Costa", "mariana.costa@gmail.com"};
const Person kPedro{"Pedro Almeida", "pedro.almeida@kestrim.com.br"};
const Person kJuliana{"Juliana Ribeiro", "ju.ribeiro@outlook.com"};
const Person kRafael{"Rafael Souza", "rafa.souza@kestrim.com.br"};
const Person kHelena{"Helena Souza", "helena.souza@gmail.com"};
const Person kLucas{"Lucas Martins", "lucas.martins@yahoo.com.br"};
const Person kBeatriz{"Beatriz Lima", "bia.lima@gmail.com"};
// The people above are repeated in contactList with their addresses written out, and this address
// is also used in a tab rule; a change here has to be made there as well.
const Person kCamila{"Camila Ferreira", "camila.ferreira@kestrim.com.br"};

// No row names a sender, so any person of the pool may write any of these. {primeiro} becomes the
// sender's first name and {dono} the mailbox owner's, which keeps greeting and signature in line
// with the chosen sender.
const std::vector<Template> kPersonal = {
    {"Almoço de domingo na casa da vó",
     "Oi, {dono}!\n\nA vó confirmou o almoço de domingo ao meio-dia. Você leva a sobremesa? Pensei naquele pudim de leite que todo mundo adora.\n\nBeijos,\n{primeiro}"},
    {"Fotos da viagem para Paraty",
     "{dono}, separei as melhores fotos da viagem. Estão em anexo! Aquela do pôr do sol no cais ficou linda.\n\nAbraço,\n{primeiro}",
     Extra::Photo},
    {"Re: Churrasco no sábado",
     "Fechado! Levo o carvão e a farofa. Que horas começamos? Acho que 13h está bom para todo mundo.\n\n{primeiro}"},
    {"Aniversário do Rafa",
     "Vamos fazer uma surpresa para o Rafa no dia {data}. Topa dividir o bolo? Já falei com a Camila e o Lucas.\n\n{primeiro}"},
    {"Indicação de pediatra",
     "Oi, {dono}! A Dra. Regina é ótima, atende em Botafogo. O telefone do consultório é (21) 2345-6789.\n\nBeijo,\n{primeiro}"},
    {"Livro que te falei",
     "Era \"Torto Arado\", do Itamar Vieira Junior. Acho que você vai amar. Me conta depois o que achou!\n\n{primeiro}"},
    {"Aula de yoga remarcada",
     "Oi, pessoal. A aula de quinta foi remarcada para sexta às 7h. A professora pediu para avisar a turma.\n\n{primeiro}"},
    {"Receita do bolo de fubá",
     "Como prometido: 3 ovos, 2 xícaras de fubá, 1 de açúcar, 1 de leite, meia de óleo e 1 colher de fermento. Forno a 180 °C por 40 minutos.\n\nBom apetite!\n{primeiro}"},
    {"Carona para o show",
     "Vou de carro para o show no sábado e cabem mais duas pessoas. Quer ir com a gente? Saímos às 19h da Tijuca.\n\n{primeiro}"},
    {"Contrato do apartamento",
     "{dono}, segue em anexo o contrato de aluguel assinado. Confere se está tudo certo antes de eu mandar para a imobiliária.\n\nObrigada!\n{primeiro}",
     Extra::Pdf},
    {"Vamos marcar um café?",
     "Faz tempo que a gente não conversa! Que tal um café na quarta, depois do trabalho? Conheço um lugar novo em Laranjeiras.\n\n{primeiro}"},
    {"Planos para o feriado",
     "Pensei em subir para Petrópolis no feriado. A pousada tem quarto livre para sexta e sábado. Animada?\n\n{primeiro}"},
    {"Foto do Thor no parque",
     "Olha a cara de felicidade dele depois de correr atrás das pombas a tarde inteira!\n\n{primeiro}", Extra::Photo},
    {"Lista do amigo oculto",
     "Já sorteei o amigo oculto da família. Cada um recebe o nome por mensagem. Valor sugerido: até R$ 100.\n\n{primeiro}"},
};

// The bodies are empty because generate builds the HTML from the filled subject. Each row names
// its sender, so a coffee offer does not come from the sports shop; the addresses must match the
// shops list in seedDemoData.
const std::vector<Template> kPromotions = {
    {"Só hoje: até 50% de desconto em eletroportáteis", "", Extra::Newsletter, "ofertas@lojasaurora.com.br"},
    {"Frete grátis em todo o site neste fim de semana", "", Extra::Newsletter, "ofertas@lojasaurora.com.br"},
    {"Semana do Cliente: ofertas imperdíveis", "", Extra::Newsletter, "ofertas@lojasaurora.com.br"},
    {"Lançamentos do mês: os livros mais esperados", "", Extra::Newsletter, "newsletter@livrariaestacao.com.br"},
    {"Seu cupom de R$ 30 está esperando por você", "", Extra::Newsletter, "newsletter@livrariaestacao.com.br"},
    {"Novos sabores chegaram ao clube do café", "", Extra::Newsletter, "clube@cafeserrano.com.br"},
    {"Tênis de corrida com preços especiais", "", Extra::Newsletter, "contato@vivaesportes.com.br"},
    {"Últimas horas da liquidação de verão", "", Extra::Newsletter, "contato@vivaesportes.com.br"},
    {"Combo família com 20% de desconto", "", Extra::Newsletter, "promo@saboremcasa.com.br"},
};

// Each row is tied to one sender of the networks list in seedDemoData. {semana} serves here as a
// small count from 2 to 21 rather than as a week number.
const std::vector<Template> kSocial = {
    {"Mariana Costa comentou na sua foto",
     "Mariana Costa comentou: \"Que lugar lindo! Quero ir também.\"\n\nVeja a conversa completa no aplicativo.",
     Extra::None, "avisos@instantes.app.br"},
    {"Você tem 3 novos pedidos de conexão",
     "Pedro Almeida, Camila Ferreira e mais 1 pessoa querem se conectar com você.", Extra::None,
     "notificacoes@redeconecta.com.br"},
    {"Pedro Almeida marcou você em uma publicação", "Pedro Almeida marcou você em \"Reencontro da turma de 2012\".",
     Extra::None, "notificacoes@redeconecta.com.br"},
    {"Lembrete: treino coletivo no sábado às 7h",
     "O treino coletivo sai do Posto 6. Leve água e protetor solar. Percurso de 8 km.", Extra::None,
     "grupo@corridanoaterro.org.br"},
    {"Seu resumo semanal: {semana} novas interações",
     "Sua última publicação teve {semana} curtidas e 4 comentários nesta semana.", Extra::None,
     "avisos@instantes.app.br"},
    {"Beatriz Lima começou a seguir você", "Beatriz Lima agora acompanha suas publicações. Que tal seguir de volta?",
     Extra::None, "avisos@instantes.app.br"},
    {"Convite: encontro dos ex-alunos", "Você foi convidada para o encontro dos ex-alunos no dia {data}, às 19h30.",
     Extra::None, "notificacoes@redeconecta.com.br"},
};

// The sender addresses must match the services list in seedDemoData. {data} falls after the
// message date, which is what delivery, due and appointment dates need.
const std::vector<Template> kUpdates = {
    {"Seu pedido #{n} saiu para entrega",
     "Boa notícia! Seu pedido #{n} saiu para entrega e deve chegar até {data}.\n\nAcompanhe pelo código de rastreio BR{n}RJ.",
     Extra::None, "rastreio@entregaja.com.br"},
    {"Fatura do cartão disponível: vencimento em {data}",
     "A fatura do seu cartão final 4821 já está disponível. Valor total: {valor}. Vencimento: {data}.", Extra::None,
     "avisos@bancohorizonte.com.br"},
    {"Confirmação de consulta para {data}",
     "Sua consulta com a Dra. Luciana Prado está confirmada para {data}, às 14h30. Chegue com 15 minutos de antecedência.",
     Extra::None, "agenda@clinicabemviver.com.br"},
    {"Novo acesso à sua conta",
     "Detectamos um novo acesso à sua conta a partir de um computador no Rio de Janeiro. Se foi você, ignore esta mensagem.",
     Extra::None, "seguranca@nuvemsegura.com.br"},
    {"Pagamento de {valor} confirmado", "Recebemos o seu pagamento de {valor}. Obrigado!\n\nComprovante nº {n}.",
     Extra::None, "avisos@bancohorizonte.com.br"},
    {"Seu extrato mensal está disponível",
     "O extrato de {mes} já pode ser consultado no aplicativo e no internet banking.", Extra::None,
     "avisos@bancohorizonte.com.br"},
    {"Atualização dos termos de uso",
     "Atualizamos nossos termos de uso e a política de privacidade. As mudanças valem a partir de {data}.", Extra::None,
     "seguranca@nuvemsegura.com.br"},
};

// Each bill carries a PDF made from its own filled text. The pool gives them the category
// "updates", while seedDemoData adds rules that point the same senders to the tab "faturas".
const std::vector<Template> kBills = {
    {"Sua conta de luz de {mes} chegou",
     "Olá! Sua conta de energia de {mes} está disponível.\n\nValor: {valor}\nVencimento: {data}\n\nA fatura completa segue em PDF.",
     Extra::Pdf, "fatura@energiasul.com.br"},
    {"Conta de água – referência {mes}",
     "Segue a conta de água referente a {mes}. Valor: {valor}. Vencimento em {data}.", Extra::Pdf,
     "contas@aguaclara.com.br"},
    {"Fatura disponível – vencimento {data}",
     "Sua fatura de internet está disponível.\n\nPlano: Fibra 500 Mega\nValor: {valor}\nVencimento: {data}", Extra::Pdf,
     "cobranca@netfibra.com.br"},
};

const std::vector<Template> kTravel = {
    {"Confirmação da sua reserva – Rio de Janeiro → Salvador",
     "Sua reserva {n} está confirmada.\n\nIda: {data}, 08h15, Galeão → Salvador\nPassageira: Ana Souza\n\nBoa viagem!",
     Extra::None, "reservas@voebrasil.com.br"},
    {"Check-in aberto para o seu voo",
     "O check-in do voo para Salvador já está aberto. Faça pelo aplicativo e economize tempo no aeroporto.",
     Extra::None, "reservas@voebrasil.com.br"},
    {"Sua reserva em Arraial d'Ajuda está confirmada",
     "Olá, Ana! Sua reserva de 4 diárias a partir de {data} está confirmada. Café da manhã incluído.\n\nPousada Maresia",
     Extra::Photo, "reservas@pousadamaresia.com.br"},
};

const std::vector<Template> kWork = {
    {"Reunião de alinhamento – projeto Casa Jardim Botânico",
     "Pessoal,\n\nVamos nos reunir na quinta às 10h para alinhar as próximas etapas do projeto. Tragam as revisões da fachada.\n\n{primeiro}"},
    {"Planta baixa revisada (versão 3)",
     "{dono}, segue a planta baixa com os ajustes na cozinha e na área de serviço. Me diga se podemos mandar para o cliente.\n\n{primeiro}",
     Extra::Pdf},
    {"Cronograma da obra – semana {semana}",
     "Bom dia! Atualizei o cronograma: a alvenaria termina na sexta e a parte elétrica começa segunda.\n\n{primeiro}"},
    {"Fotos da visita técnica",
     "Seguem as fotos da visita de hoje. A infiltração na parede norte é mais extensa do que parecia.\n\n{primeiro}",
     Extra::Photo},
    {"Aprovação do projeto na prefeitura",
     "Saiu a aprovação! O alvará deve ser emitido em até 10 dias úteis.\n\n{primeiro}"},
    {"Pauta da reunião de segunda",
     "1. Status das obras\n2. Novos orçamentos\n3. Férias da equipe\n\nAlguém quer incluir mais algum ponto?\n\n{primeiro}"},
    {"Dúvida sobre o acabamento do piso",
     "{dono}, o cliente prefere porcelanato acetinado ou polido? Preciso fechar o pedido até {data}.\n\n{primeiro}"},
};

const std::vector<Template> kClients = {
    {"Proposta comercial – reforma da loja",
     "Prezada Ana,\n\nRecebemos a proposta e gostaríamos de agendar uma conversa para discutir o prazo de execução.\n\nAtenciosamente,\n{primeiro}"},
    {"Contrato de prestação de serviços",
     "Ana, segue o contrato assinado. Por favor, confirme o recebimento.\n\n{primeiro}", Extra::Pdf},
    {"Alteração no projeto da varanda",
     "Oi, Ana. Pensamos melhor e queremos fechar a varanda com vidro. É possível incluir no projeto?\n\n{primeiro}"},
    {"Visita à obra na sexta",
     "Podemos visitar a obra na sexta às 16h? Gostaria de ver como está o andamento.\n\n{primeiro}"},
};

const std::vector<Template> kSuppliers = {
    {"Orçamento de esquadrias",
     "Prezada Ana,\n\nSegue o orçamento solicitado para as esquadrias de alumínio. Validade: 15 dias.\n\nAtenciosamente,\n{primeiro}",
     Extra::Pdf},
    {"Entrega de material adiada",
     "Informamos que a entrega prevista para {data} foi adiada em dois dias por causa da chuva. Pedimos desculpas.\n\n{primeiro}"},
    {"Nota fiscal nº {n}", "Segue a nota fiscal referente ao pedido {n}. Valor: {valor}.", Extra::Pdf},
};

const std::vector<Template> kShop = {
    {"Pedido #{n} – dúvida sobre o prazo",
     "Olá! Fiz o pedido #{n} na semana passada e queria saber se chega antes do dia {data}. É presente de aniversário.\n\nObrigada,\n{primeiro}"},
    {"Encomenda de 12 canecas personalizadas",
     "Boa tarde! Vocês fazem 12 canecas com o nome dos padrinhos? Preciso para o dia {data}.\n\n{primeiro}"},
    {"Vocês fazem entrega em Niterói?",
     "Oi! Adorei os vasos de cerâmica. Vocês entregam em Niterói? Qual seria o frete?\n\n{primeiro}"},
    {"Amei a luminária!",
     "Só passando para dizer que a luminária chegou perfeita e ficou linda na sala. Parabéns pelo trabalho!\n\n{primeiro}",
     Extra::Photo},
    {"Troca de peça com defeito",
     "A tigela do pedido #{n} chegou com uma pequena rachadura. Como faço a troca?\n\n{primeiro}", Extra::Photo},
};

const std::vector<Template> kShopUpdates = {
    {"Nova venda: vaso de cerâmica azul", "Você vendeu 1 × Vaso de cerâmica azul por {valor}. Envie até {data}.",
     Extra::None, "vendas@feiracriativa.com.br"},
    {"Repasse de {valor} agendado", "O repasse das vendas da semana foi agendado para {data}.", Extra::None,
     "vendas@feiracriativa.com.br"},
    {"Argila e esmaltes – tabela de preços", "Segue nossa tabela de preços atualizada para {mes}.", Extra::Pdf,
     "contato@barroecor.com.br"},
};

const std::vector<Template> kSpam = {
    {"Você ganhou um prêmio! Resgate agora",
     "Parabéns!!! Seu e-mail foi sorteado. Clique no link e informe seus dados para receber o prêmio."},
    {"Empréstimo aprovado na hora, sem consulta", "Crédito liberado em 5 minutos. Responda este e-mail com seu CPF."},
    {"Sua conta será bloqueada hoje", "Atualize seus dados imediatamente para evitar o bloqueio."},
};

// Mail written by the owner. In pools with the folder "sent" the drawn person becomes the
// recipient, and fill gets the owner as from, so {primeiro} would give the owner's first name
// here.
const std::vector<Template> kSentPersonal = {
    {"Re: Almoço de domingo na casa da vó", "Levo sim! Pudim e uma torta de limão. Até domingo!\n\nAna"},
    {"Re: Vamos marcar um café?", "Quarta está ótimo! Te encontro lá às 18h30.\n\nAna"},
    {"Documentos para o condomínio", "Oi! Seguem os documentos pedidos pela administradora.\n\nAna", Extra::Pdf},
    {"Re: Carona para o show", "Quero! Obrigada pela carona. Levo os ingressos impressos.\n\nAna"},
};

const std::vector<Template> kSentWork = {
    {"Re: Orçamento de esquadrias", "Obrigada! Vamos analisar e retorno até sexta.\n\nAna Souza\nSouza Arquitetura"},
    {"Projeto executivo – entrega",
     "Bom dia! Segue o projeto executivo para aprovação.\n\nAna Souza\nSouza Arquitetura", Extra::Pdf},
    {"Re: Visita à obra na sexta", "Combinado, sexta às 16h. Te espero na entrada principal.\n\nAna"},
};

// The input for one run of generate. seedDemoData builds its plans after the mailboxes and folders
// exist, since messages can only go to folders that are already there.
struct MailboxPlan {
    std::int64_t mailboxId = 0;
    std::string owner;
    std::string ownerEmail;
    std::vector<Pool> pools;
    // Number of messages drawn. Those whose folder is not found are skipped, so fewer may be
    // stored.
    int count = 0;
    // A seed per mailbox keeps the sequences apart: changing one plan leaves the draws of the
    // others as they were.
    std::uint64_t seed = 1;
};

// The demo uses a few dozen distinct pictures; drawing each once keeps start-up quick.
const std::string &cachedPng(int width, int height, std::uint32_t tint)
{
    // The lock is held while a missing picture is drawn, so two threads that ask for the same key
    // do not both draw it.
    static std::mutex mutex;
    // Entries are not removed, and a std::map does not move its elements when it grows. That is
    // why a reference may be returned and used after the lock is gone; storing the pictures in a
    // growing vector would break this.
    static std::map<std::tuple<int, int, std::uint32_t>, std::string> cache;
    std::lock_guard lock(mutex);
    // Inserts an empty string for a new key and reports that in added; for a known key nothing is
    // inserted and the stored picture is reused.
    auto [it, added] = cache.try_emplace({width, height, tint});
    if (added)
        it->second = makePng(width, height, tint);
    return it->second;
}

NewAttachment photo(Rng &rng, int index)
{
    static const std::array<std::uint32_t, 4> tints = {0x2563EB, 0xE0A526, 0x16A34A, 0xDB2777};
    // Three widths (240, 280, 320), two heights (160, 180) and four tints limit the cache to 24
    // photos for all mailboxes together.
    const int width = 240 + rng.below(3) * 40;
    const int height = 160 + rng.below(2) * 20;
    // The index keeps two photos of one message apart by name. The last two fields say that the
    // picture is not inline and has no content id, unlike the logo of the welcome message.
    return {"foto-" + std::to_string(index) + ".png",
            "image/png",
            cachedPng(width, height, tints[static_cast<std::size_t>(rng.below(4))]),
            false,
            {}};
}

NewAttachment pdf(const std::string &subject, const std::string &body, int index)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Turns the body into at most 20 PDF lines; what follows is dropped. A blank line between two
    // paragraphs is kept as an empty line, but a newline at the very end of the body adds no
    // further line.
    while (start < body.size() && lines.size() < 20) {
        const std::size_t end = body.find('\n', start);
        lines.push_back(body.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // Without this stop, end + 1 would wrap round to 0 and the split would start over from the
        // beginning.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {"documento-" + std::to_string(index) + ".pdf", "application/pdf", makePdf(subject, lines), false, {}};
}

// Fills one mailbox, newest message first. For each message it draws a pool by weight, then a
// template and a sender, builds the content and looks up the folder. The choices depend on the
// plan's seed, while the dates count back from now. The caller holds the database lock and an open
// transaction, as seedDemoData does.
void generate(ServerCore::Impl &server, const MailboxPlan &plan, std::int64_t now)
{
    Rng rng(plan.seed);
    MailStore::Writer writer(server.db, plan.mailboxId);
    int totalWeight = 0;
    for (const auto &pool : plan.pools)
        totalWeight += pool.weight;
    // The newest message is 5 to 34 minutes old, and the welcome message of seedDemoData relies on
    // this to stay on top. The gaps at the end of the loop start at 20 to 109 minutes and have
    // widened to 20 to 1065 minutes by i = 239.
    std::int64_t date = now - 60 * (5 + rng.below(30));
    for (int i = 0; i < plan.count; ++i) {
        // Weighted choice: the roll is reduced by each weight it passes. With weights 30, 16 and
        // 10 a roll of 40 is not below 30 and drops to 10, and 10 is below 16, so the second pool
        // wins. A roll of exactly 30 drops to 0 and also picks the second.
        int roll = rng.below(totalWeight);
        const Pool *pool = &plan.pools.front();
        for (const auto &candidate : plan.pools) {
            if (roll < candidate.weight) {
                pool = &candidate;
                break;
            }
            roll -= candidate.weight;
        }
        // Pick the template first: some fit only one sender of the pool.
        const Template &tpl = rng.pick(pool->templates);
        // Drawn even when the template names its sender, which keeps the number of draws the same
        // for both kinds.
        const Person *chosen = &rng.pick(pool->senders);
        // Replaces the drawn person with the sender the template belongs to. If no one in the pool
        // has that address, the drawn person stays.
        if (!tpl.only.empty()) {
            for (const auto &candidate : pool->senders) {
                if (candidate.email == tpl.only)
                    chosen = &candidate;
            }
        }
        const Person &sender = *chosen;
        const bool sent = pool->folder == "sent";
        NewMessage message;
        message.date = date;
        message.category = pool->category;
        // For sent mail the two sides swap: the owner writes, and the drawn person moves to the To
        // field below.
        const Person from = sent ? Person{plan.owner, plan.ownerEmail} : sender;
        message.from = {from.name, from.email};
        message.to = {sent ? MailAddress{sender.name, sender.email} : MailAddress{plan.owner, plan.ownerEmail}};
        // Filled before the content, which reuses it as the headline of a newsletter or the title
        // of a PDF.
        message.subject = fill(tpl.subject, rng, from, plan.owner, date);
        if (tpl.extra == Extra::Newsletter) {
            message.html = newsletter(rng, sender, message.subject);
        } else {
            message.text = fill(tpl.body, rng, from, plan.owner, date);
            if (tpl.extra == Extra::Photo) {
                message.attachments.push_back(photo(rng, 1));
                if (rng.chance(40))
                    message.attachments.push_back(photo(rng, 2));
            } else if (tpl.extra == Extra::Pdf) {
                // Uses the filled text, so amounts and dates in the PDF agree with the body it was
                // made from.
                message.attachments.push_back(pdf(message.subject, message.text, 1));
            }
        }
        // The mailbox id and the running index make the id unique across the generated mail: index
        // 17 in mailbox 3 starts with demo-3-17. No random number is involved.
        message.messageId = "<demo-" + std::to_string(plan.mailboxId) + "-" + std::to_string(i) + "@"
            + domainOf(from.email) + ">";
        // Marks the newest eighth by index: with 240 messages these are i = 0 to 29. The division
        // rounds down, so 130 messages give 16 recent ones.
        const bool recent = i < plan.count / 8;
        // Recent mail is unread in about 60 of 100 cases, older mail in 6. Sent mail counts as
        // read, and the short-circuit then skips the draw.
        message.seen = sent || !rng.chance(recent ? 60 : 6);
        message.flagged = rng.chance(6);
        const std::string folderName = pool->folder.empty() ? "INBOX" : pool->folder;
        // Four folder words stand for roles, so the plans need not know how a layout names these
        // folders. "archive" splits in two: with category "all" it asks for the role "all", as the
        // Gmail plan does. Other text, and INBOX for an empty field, is looked up by name.
        std::optional<FolderRow> folder = sent ? server.mail.folderByRole(plan.mailboxId, "sent")
            : pool->folder == "junk"           ? server.mail.folderByRole(plan.mailboxId, "junk")
            : pool->folder == "trash"          ? server.mail.folderByRole(plan.mailboxId, "trash")
            : pool->folder == "archive"
            ? server.mail.folderByRole(plan.mailboxId, pool->category == "all" ? "all" : "archive")
            : server.mail.folderByName(plan.mailboxId, folderName);
        // Without a matching folder the message is left out. Its draws are already done and the
        // date still moves on, so the other messages stay the same.
        if (folder)
            writer.write(*folder, message);
        // Older mail is sparser: gaps grow from minutes to about a day.
        date -= 60 * (20 + rng.below(90 + i * 4));
    }
    writer.finish();
}

void setTabs(ServerCore::Impl &server, std::int64_t mailboxId, const Json &tabs,
             const std::vector<std::pair<std::string, std::string>> &rules)
{
    FolderChanges ignored;
    // Tabs come first, so the ids that the rules name already exist when the rules are set.
    server.mail.saveTabs(mailboxId, Json{{"tabs", tabs}}, ignored);
    for (const auto &[sender, category] : rules)
        server.mail.setRule(mailboxId, sender, category, ignored);
}

Json builtinTabs(bool hideSocial)
{
    return Json::array({Json{{"id", "primary"}}, Json{{"id", "promotions"}},
                        Json{{"id", "social"}, {"hidden", hideSocial}}, Json{{"id", "updates"}}});
}

} // namespace

// Creates the demo account with its spaces, mailboxes, tabs, mail and contacts in one transaction.
// The order matters: mailboxes before their links, folders before generate, the user before the
// contacts. A second call finds the account and changes nothing, but still returns the line with
// the sign-in data.
std::vector<std::string> seedDemoData(ServerCore::Impl &server)
{
    std::vector<std::string> lines = {std::string("demo: ") + kDemoEmail + " " + kDemoPassword};
    // Hashing is slow; do it before taking the lock.
    const std::string userHash = server.hasher.hash(kDemoPassword);
    // These hashes are made on every call, even if the account turns out to exist, because that
    // check needs the lock.
    const std::string gmailHash = server.hasher.hash("gmail-demo");
    const std::string workHash = server.hasher.hash("trabalho-demo");
    const std::string shopHash = server.hasher.hash("atelie-demo");
    const std::string financeHash = server.hasher.hash("financeiro-demo");

    // Held until the function returns. tx is declared later and so destroyed earlier, which means
    // that a rollback still runs under the lock.
    auto lock = server.db.lock();
    // The account's presence stands for the whole data set. That works because everything below is
    // committed together or not at all.
    if (server.auth.userByEmail(kDemoEmail))
        return lines;
    Database::Transaction tx(server.db);
    // Read once, so the mailboxes and the welcome message count back from the same moment.
    const std::int64_t now = server.options.clock();
    const std::string owner = "Ana Souza";

    // Also creates the first space, "pessoal", and a mailbox with the account's own address, so
    // neither is created again below.
    const std::int64_t userId = server.accounts.createAccount(kDemoEmail, owner, userHash, "pessoal", "Pessoal",
                                                              "#2563EB", "person");
    // The last argument fixes the space id, which a link call below refers to. This space uses the
    // schedule mode, the only one here with days and a start and end time.
    server.accounts.createSpace(userId,
                                Json{{"name", "Trabalho"},
                                     {"color", "#16A34A"},
                                     {"icon", "work"},
                                     {"notify",
                                      {{"mode", "schedule"},
                                       {"days", {1, 2, 3, 4, 5}},
                                       {"start", "08:00"},
                                       {"end", "18:00"},
                                       {"tabs", "primary"},
                                       {"silent", false}}}},
                                "trabalho");
    server.accounts.createSpace(userId,
                                Json{{"name", "Ateliê da Ana"},
                                     {"color", "#E0A526"},
                                     {"icon", "store"},
                                     {"notify", {{"mode", "always"}, {"tabs", "all"}, {"silent", true}}}},
                                "atelie");
    // Notices are off here, and no mailbox is linked into this space, so the demo also has an
    // empty one.
    server.accounts.createSpace(userId,
                                Json{{"name", "Família"},
                                     {"color", "#DB2777"},
                                     {"icon", "home"},
                                     {"notify", {{"mode", "off"}, {"tabs", "primary"}, {"silent", false}}}},
                                "familia");

    // createAccount returns only the user's id, so the mailbox is looked up by address. The result
    // is used unchecked because the row was made above in the same transaction.
    const std::int64_t primaryId = server.accounts.mailboxByEmail(kDemoEmail)->id;
    const std::int64_t gmailId = server.mail.createMailbox("anasouza.rj@gmail.com", owner, "gmail", gmailHash,
                                                           MailStore::Layout::Gmail);
    const std::int64_t workId = server.mail.createMailbox(
        "ana@souzaarquitetura.com.br", "Ana Souza – Souza Arquitetura", "", workHash, MailStore::Layout::Service);
    const std::int64_t shopId = server.mail.createMailbox("contato@ateliedaana.com.br", "Ateliê da Ana", "", shopHash,
                                                          MailStore::Layout::Service);
    // Hosted here but not linked: the demo's "Adicionar caixa" can link it with its password.
    server.mail.createMailbox("financeiro@souzaarquitetura.com.br", "Financeiro – Souza Arquitetura", "", financeHash,
                              MailStore::Layout::Service);
    // The final false marks these links as not primary; the primary one came with createAccount.
    server.accounts.link(userId, gmailId, "pessoal", "gmail", false);
    server.accounts.link(userId, workId, "trabalho", "", false);
    server.accounts.link(userId, shopId, "atelie", "", false);

    // The names must be the same as in the folder fields of the pools, or generate leaves those
    // messages out. "Faculdade" appears in no pool and gets no mail.
    server.mail.addFolder(primaryId, "Viagens", "other");
    server.mail.addFolder(gmailId, "Faculdade", "other");
    server.mail.addFolder(workId, "INBOX.Clientes", "other");
    server.mail.addFolder(workId, "INBOX.Fornecedores", "other");
    server.mail.addFolder(shopId, "Pedidos", "other");

    setTabs(server, primaryId,
            [] {
                // The lambda lets the list be extended inside the argument: the built-in tabs with
                // social visible, then two of the mailbox's own. The rules below refer to those
                // two by id, not by name.
                Json tabs = builtinTabs(false);
                tabs.push_back(Json{{"id", "faturas"}, {"name", "Faturas"}, {"icon", "receipt"}, {"color", "#DC2626"}});
                tabs.push_back(Json{{"id", "viagens"}, {"name", "Viagens"}, {"icon", "flight"}, {"color", "#0D9488"}});
                return tabs;
            }(),
            {{"@energiasul.com.br", "faturas"},
             {"@aguaclara.com.br", "faturas"},
             {"cobranca@netfibra.com.br", "faturas"},
             {"@voebrasil.com.br", "viagens"},
             {"reservas@pousadamaresia.com.br", "viagens"},
             {"camila.ferreira@kestrim.com.br", "primary"}});
    setTabs(
        server, gmailId,
        [] {
            // Social is hidden in this mailbox, although its plan still produces mail of that
            // category.
            Json tabs = builtinTabs(true);
            tabs.push_back(Json{{"id", "compras"}, {"name", "Compras"}, {"icon", "shopping"}, {"color", "#7C3AED"}});
            return tabs;
        }(),
        {{"@lojasaurora.com.br", "compras"}, {"rastreio@entregaja.com.br", "compras"}});
    server.mail.setTrusted(primaryId, "newsletter@livrariaestacao.com.br", true);

    const std::vector<Person> people = {kMariana, kPedro, kJuliana, kRafael, kHelena, kLucas, kBeatriz, kCamila};
    // The addresses have to equal the sender fields in kPromotions character for character,
    // because generate compares them directly. The same goes for the next lists and their
    // templates.
    const std::vector<Person> shops = {{"Magazine Aurora", "ofertas@lojasaurora.com.br"},
                                       {"Livraria Estação", "newsletter@livrariaestacao.com.br"},
                                       {"Sabor em Casa", "promo@saboremcasa.com.br"},
                                       {"Viva Esportes", "contato@vivaesportes.com.br"},
                                       {"Café Serrano", "clube@cafeserrano.com.br"}};
    const std::vector<Person> networks = {{"Rede Conecta", "notificacoes@redeconecta.com.br"},
                                          {"Instantes", "avisos@instantes.app.br"},
                                          {"Corrida no Aterro", "grupo@corridanoaterro.org.br"}};
    const std::vector<Person> services = {{"Banco Horizonte", "avisos@bancohorizonte.com.br"},
                                          {"Entrega Já", "rastreio@entregaja.com.br"},
                                          {"Clínica Bem Viver", "agenda@clinicabemviver.com.br"},
                                          {"Nuvem Segura", "seguranca@nuvemsegura.com.br"}};
    const std::vector<Person> bills = {{"Energia Sul", "fatura@energiasul.com.br"},
                                       {"Águas Claras", "contas@aguaclara.com.br"},
                                       {"NetFibra", "cobranca@netfibra.com.br"}};
    const std::vector<Person> travel = {{"Voe Brasil", "reservas@voebrasil.com.br"},
                                        {"Pousada Maresia", "reservas@pousadamaresia.com.br"}};
    const std::vector<Person> spammers = {{"Promoção Premiada", "premio@sorteio-garantido.biz"},
                                          {"Crédito Fácil", "credito@aprovado-ja.info"}};
    const std::vector<Person> colleagues = {{"Carlos Eduardo Nunes", "carlos@souzaarquitetura.com.br"},
                                            {"Fernanda Rocha", "fernanda@souzaarquitetura.com.br"},
                                            {"Thiago Mendes", "thiago@souzaarquitetura.com.br"}};
    const std::vector<Person> clients = {{"Roberto Tavares", "roberto.tavares@construtoraalvorada.com.br"},
                                         {"Patrícia Gomes", "patricia@gomesadvogados.adv.br"},
                                         {"Marcos Vinícius Prado", "marcos@padariaestrela.com.br"}};
    const std::vector<Person> suppliers = {{"Madeireira Pinho Forte", "vendas@pinhoforte.com.br"},
                                           {"Vidraçaria Cristal", "orcamentos@vidracariacristal.com.br"}};
    const std::vector<Person> customers = {{"Luana Batista", "luana.batista@gmail.com"},
                                           {"Gustavo Henrique", "gustavo.h@outlook.com"},
                                           {"Renata Carvalho", "renata.carvalho@yahoo.com.br"},
                                           {"Sofia Andrade", "sofia.andrade@gmail.com"}};
    const std::vector<Person> marketplace = {{"Feira Criativa", "vendas@feiracriativa.com.br"},
                                             {"Barro & Cor Insumos", "contato@barroecor.com.br"}};

    std::vector<MailboxPlan> plans;
    // The weights add up to 96, so "sent" with 8 gets about 20 of the 240 messages. The travel
    // pool is listed twice, with 4 for the inbox and 2 for its own folder.
    plans.push_back({primaryId,
                     owner,
                     kDemoEmail,
                     {{people, kPersonal, "primary", 30, ""},
                      {shops, kPromotions, "promotions", 16, ""},
                      {networks, kSocial, "social", 10, ""},
                      {services, kUpdates, "updates", 12, ""},
                      {bills, kBills, "updates", 6, ""},
                      {travel, kTravel, "primary", 4, ""},
                      {travel, kTravel, "primary", 2, "Viagens"},
                      {people, kSentPersonal, "primary", 8, "sent"},
                      {people, kPersonal, "primary", 4, "archive"},
                      {spammers, kSpam, "primary", 2, "junk"},
                      {shops, kPromotions, "promotions", 2, "trash"}},
                     240,
                     11});
    // The weights add up to 66. The archive pool has the category "all", which makes generate look
    // for the folder with the role "all"; with 6 of 66 it gets about 12 of the 130 messages.
    plans.push_back({gmailId,
                     owner,
                     "anasouza.rj@gmail.com",
                     {{people, kPersonal, "primary", 20, ""},
                      {shops, kPromotions, "promotions", 14, ""},
                      {networks, kSocial, "social", 8, ""},
                      {services, kUpdates, "updates", 8, ""},
                      {people, kSentPersonal, "primary", 5, "sent"},
                      {people, kPersonal, "all", 6, "archive"},
                      {spammers, kSpam, "primary", 3, "junk"},
                      {networks, kSocial, "social", 2, "trash"}},
                     130,
                     23});
    // The weights add up to 68, so colleagues in the inbox get about 46 of 130 messages. Client
    // and supplier mail is split between the inbox and a folder, the latter named in full with its
    // INBOX prefix.
    plans.push_back({workId,
                     "Ana Souza",
                     "ana@souzaarquitetura.com.br",
                     {{colleagues, kWork, "primary", 24, ""},
                      {clients, kClients, "primary", 10, ""},
                      {clients, kClients, "primary", 8, "INBOX.Clientes"},
                      {suppliers, kSuppliers, "updates", 6, ""},
                      {suppliers, kSuppliers, "updates", 5, "INBOX.Fornecedores"},
                      {services, kUpdates, "updates", 4, ""},
                      {clients, kSentWork, "primary", 8, "sent"},
                      {colleagues, kWork, "primary", 3, "archive"}},
                     130,
                     37});
    // The weights add up to 38. The owner is a shop name, from which firstName would take just the
    // first word; the templates in these pools do not use {dono}, so this does not show.
    plans.push_back({shopId,
                     "Ateliê da Ana",
                     "contato@ateliedaana.com.br",
                     {{customers, kShop, "primary", 18, ""},
                      {customers, kShop, "primary", 5, "Pedidos"},
                      {marketplace, kShopUpdates, "updates", 8, ""},
                      {shops, kPromotions, "promotions", 4, ""},
                      {networks, kSocial, "social", 3, ""}},
                     70,
                     53});
    for (const auto &plan : plans)
        generate(server, plan, now);

    // One welcome message on top, with an inline logo and a remote image.
    {
        NewMessage welcome;
        welcome.subject = "Boas-vindas ao Kestrim Mail";
        welcome.from = {"Equipe Kestrim", "equipe@kestrim.com.br"};
        welcome.to = {{owner, kDemoEmail}};
        // Two minutes old, while the youngest generated message is at least five, so this one
        // comes first by date.
        welcome.date = now - 120;
        // The id after cid: has to match the content id of the logo attached below, or the picture
        // cannot be resolved.
        welcome.html =
            "<p>Olá, Ana!</p><p><img src=\"cid:logo-kestrim\" width=\"64\" alt=\"Kestrim\"></p>"
            "<p>Sua conta está pronta. Organize suas caixas em <b>espaços</b>, separe a entrada por <b>abas</b> "
            "e veja as imagens externas só quando quiser.</p>"
            "<p><img src=\"https://static.kestrim.com.br/boas-vindas.png\" width=\"480\" alt=\"\"></p>"
            "<p>Bom uso!<br>Equipe Kestrim</p>";
        // The content id stands here without the cid: prefix, and true marks the part as inline.
        welcome.attachments.push_back({"logo.png", "image/png", makePng(64, 64, 0xE0A526), true, "logo-kestrim"});
        welcome.attachments.push_back(
            {"guia-rapido.pdf",
             "application/pdf",
             makePdf("Guia rápido do Kestrim Mail",
                     {"1. Escolha um espaço no menu.", "2. Abra a caixa e as abas da entrada.",
                      "3. Pesquise com de:, para:, assunto:, não lidos e com anexo."}),
             false,
             {}});
        welcome.messageId = "<boas-vindas@kestrim.com.br>";
        MailStore::Writer writer(server.db, primaryId);
        writer.write(*server.mail.folderByRole(primaryId, "inbox"), welcome);
        writer.finish();
    }

    // Name, addresses and company. Many senders of the demo mail are repeated here by hand, next
    // to people who send none. Two entries hold two addresses, and the company may be empty.
    const std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> contactList = {
        {"Mariana Costa", {"mariana.costa@gmail.com"}, ""},
        {"Pedro Almeida", {"pedro.almeida@kestrim.com.br", "pedro@almeidaconsultoria.com.br"}, "Almeida Consultoria"},
        {"Juliana Ribeiro", {"ju.ribeiro@outlook.com"}, ""},
        {"Rafael Souza", {"rafa.souza@kestrim.com.br"}, ""},
        {"Helena Souza", {"helena.souza@gmail.com"}, ""},
        {"Lucas Martins", {"lucas.martins@yahoo.com.br"}, "Colégio Santo Inácio"},
        {"Beatriz Lima", {"bia.lima@gmail.com"}, ""},
        {"Camila Ferreira", {"camila.ferreira@kestrim.com.br"}, "Kestrim"},
        {"Carlos Eduardo Nunes", {"carlos@souzaarquitetura.com.br"}, "Souza Arquitetura"},
        {"Fernanda Rocha", {"fernanda@souzaarquitetura.com.br"}, "Souza Arquitetura"},
        {"Thiago Mendes", {"thiago@souzaarquitetura.com.br"}, "Souza Arquitetura"},
        {"Roberto Tavares", {"roberto.tavares@construtoraalvorada.com.br"}, "Construtora Alvorada"},
        {"Patrícia Gomes", {"patricia@gomesadvogados.adv.br"}, "Gomes Advogados"},
        {"Marcos Vinícius Prado", {"marcos@padariaestrela.com.br"}, "Padaria Estrela"},
        {"Luana Batista", {"luana.batista@gmail.com"}, ""},
        {"Gustavo Henrique", {"gustavo.h@outlook.com"}, ""},
        {"Renata Carvalho", {"renata.carvalho@yahoo.com.br"}, ""},
        {"Sofia Andrade", {"sofia.andrade@gmail.com"}, ""},
        {"João Pedro Santos", {"joaopedro.santos@gmail.com"}, ""},
        {"Luciana Prado", {"dra.luciana@clinicabemviver.com.br"}, "Clínica Bem Viver"},
        {"Regina Moura", {"regina.moura@pediatriabotafogo.com.br"}, "Pediatria Botafogo"},
        {"André Oliveira", {"andre.oliveira@pinhoforte.com.br"}, "Madeireira Pinho Forte"},
        {"Vanessa Cristina", {"vanessa@vidracariacristal.com.br"}, "Vidraçaria Cristal"},
        {"Eduardo Barros", {"eduardo.barros@bancohorizonte.com.br"}, "Banco Horizonte"},
        {"Tatiana Freitas", {"tati.freitas@gmail.com", "tatiana@freitasdesign.com.br"}, "Freitas Design"},
        {"Felipe Araújo", {"felipe.araujo@kestrim.com.br"}, ""},
        {"Gabriela Monteiro", {"gabi.monteiro@hotmail.com"}, ""},
        {"Ricardo Pereira", {"ricardo@construtoraalvorada.com.br"}, "Construtora Alvorada"},
        {"Larissa Teixeira", {"larissa.teixeira@gomesadvogados.adv.br"}, "Gomes Advogados"},
        {"Bruno Cavalcanti", {"bruno.cavalcanti@gmail.com"}, ""},
        {"Aline Duarte", {"aline@feiracriativa.com.br"}, "Feira Criativa"},
        {"Diego Nascimento", {"diego.nascimento@outlook.com"}, ""},
        {"Isabela Rocha", {"isabela.rocha@gmail.com"}, ""},
        {"Vitor Hugo Lopes", {"vitor.lopes@barroecor.com.br"}, "Barro & Cor Insumos"},
        {"Condomínio Jardim das Flores", {"administracao@jardimdasflores.com.br"}, "Administradora Lar Seguro"},
        {"Financeiro Souza Arquitetura", {"financeiro@souzaarquitetura.com.br"}, "Souza Arquitetura"},
    };
    for (const auto &[name, emails, company] : contactList)
        server.contacts.add(userId, name, emails, company);

    // An exception before this line rolls back the account as well, so the next call finds no
    // account and seeds from scratch.
    tx.commit();
    return lines;
}

// Creates a load-test account whose inbox receives count generated messages, and links that
// mailbox into the demo account if there is one. The steps follow seedDemoData: hash first, then
// the lock, the presence check and one transaction. If the account exists, the stored mail is left
// as it is, whatever count says.
std::vector<std::string> seedBulkData(ServerCore::Impl &server, std::int64_t count)
{
    std::vector<std::string> lines = {std::string("bulk: ") + kBulkEmail + " " + kBulkPassword + " ("
                                      + std::to_string(count) + " mensagens)"};
    const std::string hash = server.hasher.hash(kBulkPassword);
    auto lock = server.db.lock();
    if (server.auth.userByEmail(kBulkEmail))
        return lines;
    Database::Transaction tx(server.db);
    const std::int64_t userId = server.accounts.createAccount(kBulkEmail, "Teste de Carga", hash, "carga", "Carga",
                                                              "#64748B", "groups");
    const std::int64_t mailboxId = server.accounts.mailboxByEmail(kBulkEmail)->id;
    // Holds only if the demo account is already there, so seedDemoData has to run first for this
    // link. A later call returns above and does not add it.
    if (const auto demo = server.auth.userByEmail(kDemoEmail)) {
        // The mailbox is then linked by two accounts, each through its own space: "carga" for the
        // load-test user and "carga-demo" here.
        server.accounts.createSpace(demo->id, Json{{"name", "Carga"}, {"color", "#64748B"}, {"icon", "groups"}},
                                    "carga-demo");
        server.accounts.link(demo->id, mailboxId, "carga-demo", "", false);
    }
    (void)userId;

    // Each topic starts with a plain ASCII letter, which the upper-casing of a single byte in the
    // loop depends on; an accented first letter takes more than one byte in UTF-8.
    static const std::vector<std::string> topics = {"relatório", "fatura",   "reunião",     "pedido",      "orçamento",
                                                    "viagem",    "contrato", "entrega",     "projeto",     "cadastro",
                                                    "pagamento", "convite",  "agenda",      "proposta",    "resumo",
                                                    "aviso",     "lembrete", "atualização", "confirmação", "boletim"};
    static const std::vector<std::string> qualifiers = {"mensal",    "semanal",  "urgente",  "revisado",
                                                        "pendente",  "aprovado", "final",    "do cliente",
                                                        "da equipe", "de março", "de abril", "do trimestre"};
    static const std::vector<std::string> sentences = {
        "Segue em anexo o documento solicitado para sua análise.",
        "Por favor, confirme o recebimento assim que possível.",
        "A reunião foi remarcada para a próxima semana, no mesmo horário.",
        "Os valores foram atualizados de acordo com a nova tabela.",
        "Qualquer dúvida, estou à disposição para conversarmos.",
        "O prazo de entrega continua mantido para o fim do mês.",
        "Precisamos da sua aprovação para seguir com a próxima etapa.",
        "Agradecemos a parceria e seguimos à disposição.",
        "O pagamento foi processado e o comprovante está disponível.",
        "Vamos revisar os pontos pendentes na quinta-feira pela manhã.",
    };
    static const std::vector<std::string> names = {"Ana",      "Bruno",    "Carla",  "Daniel", "Eduarda", "Fábio",
                                                   "Gabriela", "Henrique", "Isabel", "João",   "Karina",  "Leonardo",
                                                   "Marina",   "Nelson",   "Olívia", "Paulo"};
    // 16 first names, 16 surnames and 5 domains allow 1280 different senders, so with large counts
    // they repeat.
    static const std::vector<std::string> surnames = {
        "Silva",     "Santos",  "Oliveira", "Souza", "Pereira", "Lima",   "Carvalho", "Ferreira",
        "Rodrigues", "Almeida", "Costa",    "Gomes", "Martins", "Araújo", "Barbosa",  "Ribeiro"};
    static const std::vector<std::string> domains = {"empresa.com.br", "gmail.com", "outlook.com", "consultoria.com.br",
                                                     "loja.com.br"};
    static const std::array<const char *, 4> categories = {"primary", "promotions", "social", "updates"};

    Rng rng(97);
    MailStore::Writer writer(server.db, mailboxId);
    // Looked up once and reused for all writes instead of running a query per message.
    const FolderRow inbox = *server.mail.folderByRole(mailboxId, "inbox");
    // Starts one minute in the past and only moves back from there.
    std::int64_t date = server.options.clock() - 60;
    for (std::int64_t i = 0; i < count; ++i) {
        NewMessage message;
        const std::string first = rng.pick(names);
        const std::string last = rng.pick(surnames);
        const std::string domain = rng.pick(domains);
        message.from = {first + " " + last,
                        asciiLower(foldText(first)) + "." + asciiLower(foldText(last)) + "@" + domain};
        message.to = {{"Teste de Carga", kBulkEmail}};
        std::string topic = rng.pick(topics);
        // The cast is needed because std::toupper is undefined for negative values other than EOF,
        // and char may be signed.
        topic[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(topic[0])));
        // The running number makes each subject different; the newest message is number 1.
        message.subject = topic + " " + rng.pick(qualifiers) + " nº " + std::to_string(i + 1);
        message.text = "Olá,\n\n" + rng.pick(sentences) + " " + rng.pick(sentences) + " " + rng.pick(sentences)
            + "\n\nAtenciosamente,\n" + first + " " + last;
        const int roll = rng.below(100);
        // Splits the 100 values into shares of 70, 15, 10 and 5: 0 to 69 is primary, 70 to 84
        // promotions, 85 to 94 social and 95 to 99 updates. A roll of 84 fails the first test and
        // passes the second.
        message.category = categories[roll < 70 ? 0 : roll < 85 ? 1 : roll < 95 ? 2 : 3];
        message.seen = !rng.chance(10);
        message.flagged = rng.chance(2);
        message.date = date;
        // Leaves 30 to 629 seconds between messages, about five and a half minutes on average, so
        // 100000 messages reach back a little over a year.
        date -= 30 + rng.below(600);
        writer.write(inbox, message);
    }
    // Finished before the commit, so that whatever it still writes belongs to the same
    // transaction.
    writer.finish();
    tx.commit();
    return lines;
}
